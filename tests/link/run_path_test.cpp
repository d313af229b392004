// The folders of a run path, and the run path read from a program file.

#include "link/run_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tillview::testing {
namespace {

using Folders = std::vector<std::filesystem::path>;

TEST(RunPath, ItsFoldersWithTheProgramsFolderPutIn) {
  struct Case {
    std::string runPath;
    std::string origin;
    Folders folders;
  };
  const Case cases[] = {
      {"$ORIGIN", "/usr/bin", {"/usr/bin"}},
      {"$ORIGIN/../lib/tillview", "/usr/bin", {"/usr/lib/tillview"}},
      {"/opt/./regilink/", "/usr/bin", {"/opt/regilink/"}},
      {"${ORIGIN}/lib:/opt/regilink", "/opt/till/bin", {"/opt/till/bin/lib", "/opt/regilink"}},
      // Empty and relative entries name the working folder; other substitutions are not ours.
      {"", "/usr/bin", {}},
      {":.::lib:./x", "/usr/bin", {}},
      {"$LIB/tillview:/$PLATFORM:$ORIGIN/$LIB", "/usr/bin", {}},
      {"$ORIGINAL/x", "/usr/bin", {}},
      // Without the program's own folder, $ORIGIN names nothing.
      {"$ORIGIN/lib:/opt/regilink", "", {"/opt/regilink"}},
      {"$ORIGIN/lib", "relative/bin", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.runPath + "\" in " + c.origin);
    EXPECT_EQ(ExpandRunPath(c.runPath, c.origin), c.folders);
  }
}

// A program built for the test with a run path of two folders.
TEST(RunPath, ReadFromTheProgramFile) {
  EXPECT_EQ(RunPathOf(TILLVIEW_RUN_PATH_SAMPLE), "$ORIGIN/../lib/sample:/opt/sample");
  EXPECT_EQ(RunPathOf("/nonexistent-tillview-program"), "");
  EXPECT_EQ(RunPathOf("/etc/hostname"), "");  // no program at all
}

}  // namespace
}  // namespace tillview::testing
