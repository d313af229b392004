#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace tillview::testing {

// Runs `check` in a child process as the user nobody when the test runs as root, who may read
// and write anything; as the user who runs the test otherwise. True when the child ran and
// `check` held.
inline bool HoldsAsNobody(const std::function<bool()>& check) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
      _exit(100);
    }
    const bool held = check();
    std::fflush(nullptr);
    _exit(held ? 0 : 1);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

}  // namespace tillview::testing
