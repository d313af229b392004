/*
 * Starts ecrsim from the directory of the running executable, found through /proc/self/exe, with
 * two pipes: commands are written to its standard input, and its standard output is gathered into
 * one growing log. ReadMore is the only place that reads the pipe, polling with a timeout and
 * appending at most 4096 bytes at a time. ReadLine hands out that log line by line from its own
 * cursor, while LogShows searches all of it without moving that cursor. The constructor consumes
 * the first line to learn the device name, and the destructor asks ecrsim to quit before killing
 * it.
 */
#include "ecrsim_child.h"
#include "patience.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

extern char** environ;

namespace tillview::harness {
namespace {

using tillview::testing::kPatience;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string EcrsimBesideThisProgram() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ecrsim").string();
}

std::chrono::milliseconds LeftUntil(Clock::time_point deadline) {
  // Rounded up and floored at zero, because poll treats a negative timeout as waiting forever: 0.3
  // ms left becomes 1 ms, and a passed deadline becomes 0.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? left : 0ms;
}

}  // namespace

EcrsimChild::EcrsimChild() : EcrsimChild(std::vector<std::string>{"--pty"}) {}

EcrsimChild::EcrsimChild(const std::vector<std::string>& arguments) {
  // A command typed after ecrsim has ended fails instead of ending the test program.
  signal(SIGPIPE, SIG_IGN);
  int toChild[2];
  int fromChild[2];
  if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  const std::string program = EcrsimBesideThisProgram();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(toChild[0]);
  // Closing the parent's copies of the child's ends lets a read see end of file once ecrsim exits.
  close(fromChild[1]);
  commands_ = toChild[1];
  output_ = fromChild[0];
  if (spawned != 0) {
    pid_ = -1;
    return;
  }
  const std::string announcement = "ecrsim: register on ";
  const std::optional<std::string> first = ReadLine(kPatience);
  // From "ecrsim: register on /dev/pts/3" the device becomes "/dev/pts/3"; any other first line,
  // or none within kPatience, leaves it empty.
  if (first && first->starts_with(announcement)) {
    device_ = first->substr(announcement.size());
  }
}

EcrsimChild::~EcrsimChild() {
  if (commands_ >= 0) {
    Type("quit");
    close(commands_);
  }
  if (pid_ > 0) {
    const Clock::time_point deadline = Clock::now() + kPatience;
    // waitpid returns 0 while ecrsim still runs; the poll call here serves only as a 10 ms sleep.
    while (waitpid(pid_, nullptr, WNOHANG) == 0) {
      if (Clock::now() >= deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        break;
      }
      poll(nullptr, 0, 10);
    }
  }
  if (output_ >= 0) {
    close(output_);
  }
}

bool EcrsimChild::Type(std::string_view command) {
  const std::string line = std::string(command) + "\n";
  return write(commands_, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

std::optional<std::string> EcrsimChild::ReadLine(std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  for (;;) {
    // A trailing part without a line feed stays in the log, unreturned, until the rest of its line
    // arrives.
    const std::size_t end = log_.find('\n', linesReadTo_);
    if (end != std::string::npos) {
      std::string line = log_.substr(linesReadTo_, end - linesReadTo_);
      linesReadTo_ = end + 1;
      return line;
    }
    if (!ReadMore(LeftUntil(deadline))) {
      return std::nullopt;
    }
  }
}

bool EcrsimChild::LogShows(std::string_view text, std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  while (log_.find(text) == std::string::npos) {
    if (!ReadMore(LeftUntil(deadline))) {
      return log_.find(text) != std::string::npos;
    }
  }
  return true;
}

bool EcrsimChild::ReadMore(std::chrono::milliseconds limit) {
  pollfd watch{output_, POLLIN, 0};
  if (poll(&watch, 1, static_cast<int>(limit.count())) <= 0) {
    return false;
  }
  char chunk[4096];
  const ssize_t count = read(output_, chunk, sizeof chunk);
  // A read of 0 means ecrsim closed its standard output, which the caller sees like a timeout.
  if (count <= 0) {
    return false;
  }
  log_.append(chunk, static_cast<std::size_t>(count));
  return true;
}

}  // namespace tillview::harness
