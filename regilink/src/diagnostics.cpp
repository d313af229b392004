/*
 * Prints each diagnostic to standard error as one prefixed line.
 */
#include "diagnostics.h"

#include <cstdio>

namespace regilink {

void Diagnose(const std::string& what) {
  std::fprintf(stderr, "regilink: %s\n", what.c_str());
}

}  // namespace regilink
