/*
 * Gives each GoogleTest test its own empty folder under the system temporary directory, named from
 * the suite, the test and the process id. The constructor creates the folder and the destructor
 * removes it with everything in it; Write puts a file's bytes there unchanged.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace tillview::testing {

// A fresh working folder for one test, removed afterwards. Files are written byte for byte, so a
// test decides its own line ends.
class ShopFolder {
 public:
  ShopFolder() {
    // Must be constructed inside a running test: outside one, GoogleTest has no current test info.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps concurrent runs of the same test apart.
    std::string name = std::string("tillview-") + test->test_suite_name() + "-" + test->name() +
                       "-" + std::to_string(::getpid());
    // Parameterized test names contain '/', which would otherwise make nested folders.
    for (char& character : name) {
      if (character == '/') {
        character = '_';
      }
    }
    path_ = std::filesystem::temp_directory_path() / name;
    // Clears anything left under the same name before creating the folder.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ShopFolder() {
    std::error_code ignored;
    // The error code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ignored);
  }
  ShopFolder(const ShopFolder&) = delete;
  ShopFolder& operator=(const ShopFolder&) = delete;

  // An existing file of that name is truncated and overwritten.
  void Write(const std::string& fileName, std::string_view content) const {
    std::ofstream file(path_ / fileName, std::ios::binary | std::ios::trunc);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
  }

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tillview::testing
