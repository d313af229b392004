// A register-interface library planted in the working folder is never loaded, however the
// search path is set; one in a folder that LD_LIBRARY_PATH names absolutely is (so the check
// can tell the two apart). The probe is started afresh for each setting, since the loader takes
// the environment as the program starts.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shop_folder.h"

extern char** environ;

namespace tillview::testing {
namespace {

constexpr int kNothingFromWorkingFolder = 0;
constexpr int kLoadedFromWorkingFolder = 3;
constexpr const char* kMark = "planted-library-was-loaded";

// Runs the probe in `folder` with LD_LIBRARY_PATH set to `searchPath` (unset for nothing) and
// returns its exit status.
int RunProbe(const std::filesystem::path& folder, const std::optional<std::string>& searchPath) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (std::strncmp(*variable, "LD_LIBRARY_PATH=", 16) != 0) {
      variables.emplace_back(*variable);
    }
  }
  if (searchPath) {
    variables.push_back("LD_LIBRARY_PATH=" + *searchPath);
  }
  std::vector<char*> environment;
  for (std::string& variable : variables) {
    environment.push_back(variable.data());
  }
  environment.push_back(nullptr);
  std::string program = TILLVIEW_LIBRARY_PROBE;
  char* arguments[] = {program.data(), nullptr};

  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) == 0) {
      execve(program.c_str(), arguments, environment.data());
    }
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    return -1;
  }
  return WEXITSTATUS(status);
}

class PlantedLibrary : public ::testing::Test {
 protected:
  PlantedLibrary() {
    std::filesystem::copy_file(TILLVIEW_PLANTED_LIBRARY, folder.Path() / "libregilink.so.1");
  }
  bool Marked() const { return std::filesystem::exists(folder.Path() / kMark); }

  ShopFolder folder;
};

TEST_F(PlantedLibrary, IsNeverLoadedFromTheWorkingFolder) {
  const std::optional<std::string> searchPaths[] = {
      std::nullopt, "", ":", "::", ".", "./", "::.:", "lib:.", "/nonexistent-tillview-folder:",
  };
  for (const std::optional<std::string>& searchPath : searchPaths) {
    SCOPED_TRACE(searchPath ? "LD_LIBRARY_PATH=\"" + *searchPath + "\"" : "no LD_LIBRARY_PATH");
    EXPECT_EQ(RunProbe(folder.Path(), searchPath), kNothingFromWorkingFolder);
    EXPECT_FALSE(Marked());
  }
}

TEST_F(PlantedLibrary, IsLoadedWhenTheSearchPathNamesItsFolderAbsolutely) {
  EXPECT_EQ(RunProbe(folder.Path(), folder.Path().string()), kLoadedFromWorkingFolder);
  EXPECT_TRUE(Marked());
}

}  // namespace
}  // namespace tillview::testing
