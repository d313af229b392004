#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "fake_host.h"

namespace tillview::testing {

// Expectations checked in a child process: each one that does not hold is told on standard
// error, since the child has no test report of its own.
struct ChildChecks {
  void That(bool holds, const char* what) {
    if (!holds) {
      std::fprintf(stderr, "expected: %s\n", what);
      failed = true;
    }
  }
  bool failed = false;
};

// Runs `action`, which is to end the program, in a child process, then `check` on the state the
// program ended in. Ending the program in a test unwinds through the window toolkit's event
// dispatch, whose frames are not built to be unwound (their destructors would be skipped), so
// only a child process does it. True when the program ended and every check held.
inline bool ProgramEndsIn(const std::function<void()>& action,
                          const std::function<void(ChildChecks&)>& check) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    try {
      action();
    } catch (const ProgramEnded&) {
      ChildChecks checks;
      check(checks);
      std::fflush(nullptr);
      std::_Exit(checks.failed ? 2 : 0);
    }
    std::fprintf(stderr, "expected: the program to end\n");
    std::_Exit(1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tillview::testing
