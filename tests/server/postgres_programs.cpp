/*
 * Finds the newest installed PostgreSQL server programs and runs them as the user postgres when
 * the caller is root. ServerPrograms scans the version folders for one holding bin/initdb.
 * GiveToTheServersUser hands a folder to postgres. RunServerProgram spawns a program with its
 * output appended to a log, then waits for its exit status.
 */
#include "postgres_programs.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

extern char** environ;

namespace tillview::testing {

std::filesystem::path ServerPrograms() {
  std::error_code error;
  std::vector<std::filesystem::path> found;
  for (const auto& version : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
    if (std::filesystem::exists(version.path() / "bin" / "initdb", error)) {
      found.push_back(version.path() / "bin");
    }
  }
  // Folders are ordered by their names read as integers, so "16" comes after "9"; a non-numeric
  // name makes std::stoi throw.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return std::stoi(a.parent_path().filename().string()) <
           std::stoi(b.parent_path().filename().string());
  });
  // back() is the highest version: with 15 and 16 installed, this gives
  // /usr/lib/postgresql/16/bin.
  return found.empty() ? std::filesystem::path() : found.back();
}

bool GiveToTheServersUser(const std::filesystem::path& folder) {
  if (geteuid() != 0) {
    // Not root: the server runs as the caller, so nothing needs handing over.
    return true;
  }
  const passwd* postgres = getpwnam("postgres");
  return postgres != nullptr && chown(folder.c_str(), postgres->pw_uid, postgres->pw_gid) == 0;
}

bool RunServerProgram(const std::filesystem::path& programs, const std::string& program,
                      const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder, const std::filesystem::path& log) {
  std::vector<std::string> command;
  if (geteuid() == 0) {
    command = {"/usr/sbin/runuser", "-u", "postgres", "--"};
  }
  command.push_back((programs / program).string());
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into command's strings, so command must outlive the spawn.
  for (std::string& word : command) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
  // This must come after the open above, so stderr duplicates the log descriptor and both streams
  // append to one file.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t child = -1;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // True only on a normal exit with status 0; a child killed by a signal gives false.
  return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

}  // namespace tillview::testing
