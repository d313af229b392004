/*
 * Runs an outside program for the tests with a given argument list and environment. It sends the
 * program's standard output and error to temporary files, then returns the exit status and both
 * texts. EnvironmentWithout builds an environment from this process's own, and
 * ProgramBesideThisOne finds a program in the test binary's folder.
 */
#include "program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace tillview::testing {
namespace {

// The pointers point into `texts` and stay valid only while it lives unchanged. The list ends with
// the null that posix_spawn expects.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

std::string Contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Drops an entry only when it starts with a listed name and "=", so removing "HOME" keeps
// "HOMEDIR=…". An empty list copies the whole environment.
std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names) {
  std::vector<std::string> kept;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string text = *variable;
    bool named = false;
    for (const std::string& name : names) {
      named = named || text.starts_with(name + "=");
    }
    if (!named) {
      kept.push_back(text);
    }
  }
  return kept;
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment) {
  // The file names carry this process's id, so test processes running side by side use different
  // files. Runs within one process reuse the same names, and O_TRUNC empties them each time.
  const std::string base =
      (std::filesystem::temp_directory_path() / ("tillview-run-" + std::to_string(getpid()) + "-"))
          .string();
  const std::string outFile = base + "out";
  const std::string errorFile = base + "errors";
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = environment;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With standard input on /dev/null, a child that reads its input sees the end at once rather
  // than waiting.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = -1;
  const int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, Pointers(argv).data(),
                                 Pointers(envp).data());
  posix_spawn_file_actions_destroy(&actions);

  ProgramRun run;
  int status = 0;
  // When the spawn fails, the wait fails or a signal ends the child, status keeps the value
  // ProgramRun starts with.
  if (failed == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    run.status = WEXITSTATUS(status);
  }
  // Both files are read even after a failed spawn. A file that cannot be opened reads as an empty
  // string.
  run.out = Contents(outFile);
  run.errors = Contents(errorFile);
  std::remove(outFile.c_str());
  std::remove(errorFile.c_str());
  return run;
}

std::string ProgramBesideThisOne(const std::string& name) {
  // /proc/self/exe links to the running test binary, so `name` is looked up in that binary's
  // folder.
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

}  // namespace tillview::testing
