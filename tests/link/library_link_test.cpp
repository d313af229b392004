#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "link/library_link.h"

namespace tillview::testing {
namespace {

// The test program is built beside libregilink.so.1, as the real program is.
TEST(LoadRegisterLink, FindsTheLibraryBesideTheProgram) {
  std::string reason;
  std::unique_ptr<RegisterLink> link = LoadRegisterLink(reason);

  ASSERT_NE(link, nullptr);
  EXPECT_EQ(reason, "");
}

TEST(LoadRegisterLink, NeverSearchesTheWorkingFolderThroughRelativeSearchPaths) {
  const char* saved = std::getenv("LD_LIBRARY_PATH");
  const std::string savedValue = saved ? saved : "";
  // Relative and empty entries would mean the working folder; an absolute folder without the
  // library is passed over, and the copy beside the program is still found.
  setenv("LD_LIBRARY_PATH", ".::lib:/nonexistent-tillview-folder", 1);
  std::string reason;
  std::unique_ptr<RegisterLink> link = LoadRegisterLink(reason);
  if (saved) {
    setenv("LD_LIBRARY_PATH", savedValue.c_str(), 1);
  } else {
    unsetenv("LD_LIBRARY_PATH");
  }

  ASSERT_NE(link, nullptr);
  EXPECT_EQ(reason, "");
}

}  // namespace
}  // namespace tillview::testing
