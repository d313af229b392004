/*
 * Runs the ecrsim program that sits beside this executable with --pty as a child process, its
 * standard input and output joined to two pipes. The constructor learns the pseudo-terminal's name
 * from the first log line. Type writes commands to the child, and ReadLine collects its output in
 * pending_ and returns it one line at a time. The destructor sends quit, then waits for the child
 * to end.
 */
#include "ecrsim_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

extern char** environ;

namespace tillview::bench {

EcrsimChild::EcrsimChild() {
  int toChild[2];
  int fromChild[2];
  // If either pipe cannot be made, no child starts, all descriptors stay at -1, Device() stays
  // empty and the destructor does nothing.
  if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 do not keep O_CLOEXEC, so only standard input and output stay open in
  // ecrsim after exec.
  posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  const std::string program =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ecrsim").string();
  std::vector<char*> arguments{const_cast<char*>(program.c_str()), const_cast<char*>("--pty"),
                               nullptr};
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, arguments.data(), environ) != 0) {
    pid_ = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes the child's ends, so a read of log_ returns end of file once ecrsim exits.
  close(toChild[0]);
  close(fromChild[1]);
  commands_ = toChild[1];
  log_ = fromChild[0];
  const std::string announcement = "ecrsim: register on ";
  const std::optional<std::string> first = ReadLine(std::chrono::seconds(5));
  if (pid_ > 0 && first && first->starts_with(announcement)) {
    device_ = first->substr(announcement.size());
  }
}

EcrsimChild::~EcrsimChild() {
  if (commands_ >= 0) {
    Type("quit");
    close(commands_);
  }
  if (pid_ > 0) {
    // Checks every 10 ms; after 300 checks, about 3 s, the child is killed and reaped.
    for (int tries = 0; waitpid(pid_, nullptr, WNOHANG) == 0; ++tries) {
      if (tries == 300) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        break;
      }
      poll(nullptr, 0, 10);
    }
  }
  if (log_ >= 0) {
    close(log_);
  }
}

void EcrsimChild::Type(std::string_view command) {
  const std::string line = std::string(command) + "\n";
  [[maybe_unused]] const ssize_t written = write(commands_, line.data(), line.size());
}

std::optional<std::string> EcrsimChild::ReadLine(std::chrono::milliseconds limit) {
  for (;;) {
    // A line left over from an earlier read is returned before waiting again.
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    pollfd watch{log_, POLLIN, 0};
    // The limit applies to each wait, so a line that arrives in several pieces can take longer
    // than the limit overall.
    if (poll(&watch, 1, static_cast<int>(limit.count())) <= 0) {
      return std::nullopt;
    }
    char chunk[4096];
    const ssize_t count = read(log_, chunk, sizeof chunk);
    if (count <= 0) {
      return std::nullopt;
    }
    pending_.append(chunk, static_cast<std::size_t>(count));
  }
}

}  // namespace tillview::bench
