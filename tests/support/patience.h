#pragma once
// How long a test waits for what is sure to come: a server's answer, a child's line, a window's
// repaint. Each such wait ends as soon as the thing comes; this bound is only reached by a hang. It
// is a minute, not seconds, because the tests run beside other builds on a few cores (CI runs three
// at once on two), where a process may get no time at all for seconds on end.
#include <chrono>

namespace tillview::testing {

inline constexpr std::chrono::seconds kPatience{60};

}  // namespace tillview::testing
