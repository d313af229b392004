#pragma once
// Qt Test's QTRY_VERIFY and QTRY_COMPARE, with the tests' patience in place of their five
// seconds: a window's repaint or a read on the journal window's thread may take that long on a
// machine busy with other builds. Each ends as soon as its condition holds.
#include <QtTest/QtTest>

#include "patience.h"

namespace tillview::testing {

inline constexpr int kPatienceMilliseconds =
    static_cast<int>(std::chrono::milliseconds(kPatience).count());

}  // namespace tillview::testing

#define PATIENT_TRY_VERIFY(expr) \
  QTRY_VERIFY_WITH_TIMEOUT(expr, ::tillview::testing::kPatienceMilliseconds)
#define PATIENT_TRY_COMPARE(expr, expected) \
  QTRY_COMPARE_WITH_TIMEOUT(expr, expected, ::tillview::testing::kPatienceMilliseconds)
