#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "link/library_link.h"
#include "regilink.h"

namespace tillview::testing {
namespace {

// Loads the library as the program does, with LD_LIBRARY_PATH set to `searchPath` meanwhile (left
// as it is for none), and put back afterwards.
std::unique_ptr<RegisterLink> LoadWithSearchPath(const char* searchPath, std::string& reason) {
  const char* saved = std::getenv("LD_LIBRARY_PATH");
  const std::string savedValue = saved ? saved : "";
  if (searchPath != nullptr) {
    setenv("LD_LIBRARY_PATH", searchPath, 1);
  }
  std::unique_ptr<RegisterLink> link = LoadRegisterLink(reason);
  if (saved) {
    setenv("LD_LIBRARY_PATH", savedValue.c_str(), 1);
  } else {
    unsetenv("LD_LIBRARY_PATH");
  }
  return link;
}

// The test program is built beside libregilink.so.1, as the real program is.
TEST(LoadRegisterLink, FindsTheLibraryBesideTheProgram) {
  std::string reason;
  std::unique_ptr<RegisterLink> link = LoadRegisterLink(reason);

  ASSERT_NE(link, nullptr);
  EXPECT_EQ(reason, "");
}

TEST(LoadRegisterLink, NeverSearchesTheWorkingFolderThroughRelativeSearchPaths) {
  // Relative and empty entries would mean the working folder; an absolute folder without the
  // library is passed over, and the copy beside the program is still found.
  std::string reason;
  std::unique_ptr<RegisterLink> link =
      LoadWithSearchPath(".::lib:/nonexistent-tillview-folder", reason);

  ASSERT_NE(link, nullptr);
  EXPECT_EQ(reason, "");
}

// The wait descriptor is an optional extension, looked up by name: our library offers it for an
// open link; another vendor's, with the four functions alone, loads just as well without it.
TEST(LoadRegisterLink, TakesTheWaitDescriptorWhereTheLibraryOffersIt) {
  struct Case {
    const char* library;
    const char* searchPath;
    bool offered;
  };
  for (const Case& libraryCase :
       {Case{"ours", nullptr, true},
        Case{"four functions only", TILLVIEW_FOUR_FUNCTIONS_FOLDER, false}}) {
    SCOPED_TRACE(libraryCase.library);
    setenv("REGILINK_COM2", "sim", 1);
    std::string reason;
    std::unique_ptr<RegisterLink> link = LoadWithSearchPath(libraryCase.searchPath, reason);
    ASSERT_EQ(reason, "");

    char port[REGILINK_BUFFER_SIZE] = "COM2";
    std::int32_t handle = 0;
    link->Open(port, &handle, 9600);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(link->WaitDescriptor(handle).has_value(), libraryCase.offered);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(link->WaitDescriptor(handle + 1000), std::nullopt) << "no such link";
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (libraryCase.offered) {
      EXPECT_EQ(said,
                "tillview: the library gave no wait descriptor (code -6); polling the register "
                "instead\n");
    }
    link->Close(0);
    unsetenv("REGILINK_COM2");
  }
}

}  // namespace
}  // namespace tillview::testing
