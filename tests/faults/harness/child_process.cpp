/*
 * Runs a command as a child process through posix_spawn, with its standard input fed from a pipe
 * the test writes lines into and its standard output sent to a file truncated at start. Wait
 * checks for the child's end without blocking, and Kill or the destructor reaps it after SIGKILL.
 * FileShows and FileShowsTimes reread that whole output file every few milliseconds until a text
 * turns up often enough or the limit passes.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace tillview::harness {

using namespace std::chrono_literals;

ChildProcess::ChildProcess(const std::vector<std::string>& command,
                           const std::filesystem::path& output) {
  int input[2];
  // On failure both descriptors stay -1, so Started is false and Type fails.
  if (pipe2(input, O_CLOEXEC) != 0) {
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Both pipe ends carry O_CLOEXEC, so only the duplicate made as standard input, which loses that
  // flag, reaches the child.
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (const std::string& word : command) {
    argv.push_back(const_cast<char*>(word.c_str()));
  }
  argv.push_back(nullptr);
  // argv[0] is used as a path, since posix_spawn does not search PATH.
  if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    pid_ = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  close(input[0]);
  input_ = input[1];
}

ChildProcess::~ChildProcess() {
  if (input_ >= 0) {
    close(input_);
  }
  Kill();
}

bool ChildProcess::Type(const std::string& line) {
  const std::string text = line + "\n";
  return write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

void ChildProcess::Kill() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
}

bool ChildProcess::Signal(int signal) {
  return pid_ > 0 && kill(pid_, signal) == 0;
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (pid_ > 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      // A normal exit gives its code; a death by signal gives 128 plus the signal's number, so
      // SIGKILL gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() > end) {
      break;
    }
    std::this_thread::sleep_for(10ms);
  }
  return std::nullopt;
}

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool FileShows(const std::filesystem::path& file, const std::string& text,
               std::chrono::milliseconds limit) {
  return FileShowsTimes(file, text, 1, limit);
}

namespace {

std::size_t TimesIn(const std::string& haystack, const std::string& text) {
  std::size_t times = 0;
  for (std::size_t at = haystack.find(text); at != std::string::npos;
       at = haystack.find(text, at + text.size())) {
    ++times;
  }
  return times;
}

}  // namespace

bool FileShowsTimes(const std::filesystem::path& file, const std::string& text, std::size_t times,
                    std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // The file is read again from its start on every check, so text written between checks is always
  // seen.
  while (TimesIn(FileText(file), text) < times) {
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

}  // namespace tillview::harness
