#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "readers/file_holders.h"

extern char** environ;

namespace tillview::testing {

// A process that holds `file` open until the object goes: a shell copied under `program`'s name,
// so that it passes for that program, waiting on its standard input for the end.
class FileHeldOpen {
 public:
  FileHeldOpen(const std::filesystem::path& folder, const std::string& program,
               const std::filesystem::path& file) {
    const std::filesystem::path shell = folder / program;
    std::filesystem::copy_file("/bin/sh", shell, std::filesystem::copy_options::overwrite_existing);
    int ends[2];
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    const std::string script = "exec 3<\"$1\"; read ignored";
    std::vector<std::string> words = {program, "-c", script, program, file.string()};
    std::vector<char*> argv;
    for (std::string& word : words) {
      argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, shell.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[0]);
    input_ = ends[1];
    // Ready once the kernel lists the descriptor; the bound is for a hang alone.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!HeldByChild(file) && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~FileHeldOpen() {
    close(input_);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  FileHeldOpen(const FileHeldOpen&) = delete;
  FileHeldOpen& operator=(const FileHeldOpen&) = delete;

  bool HeldByChild(const std::filesystem::path& file) const {
    for (const FileHolder& holder : FindFileHolders(file)) {
      if (holder.pid == pid_) {
        return true;
      }
    }
    return false;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
};

}  // namespace tillview::testing
