// The shop folder of a run: the working folder, --shop or the user's own; what is refused, what
// is only told, and that nothing is made outside the folder chosen.

#include "cli/shop_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "as_nobody.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

namespace fs = std::filesystem;

// Every path below the folder, at any depth; comparing two of these sets shows whether anything
// was made, removed or renamed in between.
std::set<fs::path> Everything(const fs::path& folder) {
  std::set<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    found.insert(entry.path());
  }
  return found;
}

// A temporary folder, made the working folder and XDG_DATA_HOME's parent for one test.
class ShopFolderChoiceTest : public ::testing::Test {
 protected:
  // Remembers the working folder before changing into the temporary one; mode 0755 lets another
  // user enter the root, and HOME and XDG_DATA_HOME point at paths under it that do not exist yet.
  ShopFolderChoiceTest() : working_(fs::current_path()) {
    fs::current_path(temporary_.Path());
    chmod(temporary_.Path().c_str(), 0755);
    setenv("HOME", (temporary_.Path() / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (temporary_.Path() / "data").c_str(), 1);
  }
  // The body runs before the members are destroyed, so the old working folder is back before
  // temporary_ removes the folder the test stood in.
  ~ShopFolderChoiceTest() override { fs::current_path(working_); }

  const fs::path& Root() const { return temporary_.Path(); }

 private:
  fs::path working_;
  ShopFolder temporary_;
};

// A command line with only --shop set to the given text, which may be relative to the working
// folder.
CommandLine WithShop(const std::string& folder) {
  CommandLine line;
  line.shopFolder = folder;
  return line;
}

// A command line that asks for the user's own shop folder and nothing else.
CommandLine UsersOwn() {
  CommandLine line;
  line.userShop = true;
  return line;
}

TEST_F(ShopFolderChoiceTest, FoldersThatServe) {
  fs::create_directories(Root() / "shops" / "one");
  // A command line with nothing set chooses the working folder, which the fixture made the root.
  const ShopFolderChoice working = ChooseShopFolder(CommandLine{});
  EXPECT_EQ(working.folder, Root());
  EXPECT_EQ(working.problem, "");
  EXPECT_EQ(working.note, "");

  // A relative --shop is taken from the working folder; an absolute one is taken as it is.
  const ShopFolderChoice relative = ChooseShopFolder(WithShop("shops/one"));
  EXPECT_EQ(relative.folder, Root() / "shops" / "one");
  EXPECT_EQ(relative.problem, "");
  EXPECT_EQ(ChooseShopFolder(WithShop((Root() / "shops").string())).folder, Root() / "shops");
}

// The first choice makes the folder, readable and writable by the owner alone, and leaves it
// empty; the second finds it there, so there is no note.
TEST_F(ShopFolderChoiceTest, TheUsersOwnIsMadeOnTheFirstStart) {
  const fs::path own = Root() / "data" / "tillview";
  const ShopFolderChoice first = ChooseShopFolder(UsersOwn());
  EXPECT_EQ(first.folder, own);
  EXPECT_EQ(first.problem, "");
  EXPECT_TRUE(first.note.starts_with("made your shop folder " + own.string())) << first.note;
  EXPECT_EQ(fs::status(own).permissions(), fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(own));  // every file in it is optional

  const ShopFolderChoice second = ChooseShopFolder(UsersOwn());
  EXPECT_EQ(second.folder, own);
  EXPECT_EQ(second.note, "");
}

// XDG_DATA_HOME counts only when absolute; otherwise HOME's .local/share is used, and an empty
// result means no folder is named. Each case sets or removes both variables, so no case leans on
// the one before.
TEST_F(ShopFolderChoiceTest, TheUsersOwnFollowsTheDataHome) {
  const struct {
    const char* dataHome;
    const char* home;
    std::string folder;
  } cases[] = {
      {"/srv/data", "/home/till", "/srv/data/tillview"},
      {nullptr, "/home/till", "/home/till/.local/share/tillview"},
      {"relative", "/home/till", "/home/till/.local/share/tillview"},
      {nullptr, nullptr, ""},
      {"", "relative", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    c.dataHome ? setenv("XDG_DATA_HOME", c.dataHome, 1) : unsetenv("XDG_DATA_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    EXPECT_EQ(UserShopFolder(), c.folder);
  }
}

// All cases share the root, so the file made by one case stays for the later ones; the snapshot is
// taken after make, so only what ChooseShopFolder itself might make is compared.
TEST_F(ShopFolderChoiceTest, FoldersThatDoNotServeAreRefusedAndNothingIsMade) {
  struct Case {
    std::string what;
    std::function<void(const fs::path& root)> make;
    CommandLine line;
    std::string problem;  // with "<root>" for the test's folder
  };
  const Case cases[] = {
      {"--shop names nothing", [](const fs::path&) {}, WithShop("missing/shop"),
       "the shop folder <root>/missing/shop does not exist"},
      {"--shop names a file", [](const fs::path& root) { std::ofstream(root / "file"); },
       WithShop("file"), "<root>/file is not a folder"},
      {"the user's own is a file",
       [](const fs::path& root) {
         fs::create_directories(root / "data");
         std::ofstream(root / "data" / "tillview");
       },
       UsersOwn(), "<root>/data/tillview is not a folder"},
      {"no home at all",
       [](const fs::path&) {
         unsetenv("HOME");
         unsetenv("XDG_DATA_HOME");
       },
       UsersOwn(), "neither XDG_DATA_HOME nor HOME names a folder for your shop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(Root());
    const std::set<fs::path> before = Everything(Root());
    const ShopFolderChoice choice = ChooseShopFolder(c.line);
    std::string problem = c.problem;
    if (const std::size_t root = problem.find("<root>"); root != std::string::npos) {
      // 6 is the length of "<root>", and only the first occurrence is replaced, which is enough
      // since no expected problem holds it twice.
      problem.replace(root, 6, Root().string());
    }
    EXPECT_EQ(choice.problem, problem);
    EXPECT_EQ(Everything(Root()), before);
  }
}

// Mode 0 leaves locked closed to everyone but root; 0555 lets every user read and enter read-only
// but not write in it.
TEST_F(ShopFolderChoiceTest, AsAUserWithoutTheRights) {
  fs::create_directories(Root() / "locked");
  fs::create_directories(Root() / "read-only");
  chmod((Root() / "locked").c_str(), 0);
  chmod((Root() / "read-only").c_str(), 0555);
  const fs::path root = Root();
  // A shop that cannot be read is refused; one that cannot be written still serves, with a note.
  EXPECT_TRUE(HoldsAsNobody([&root] {
    const ShopFolderChoice locked = ChooseShopFolder(WithShop("locked"));
    const ShopFolderChoice readOnly = ChooseShopFolder(WithShop("read-only"));
    return locked.problem == "the shop folder " + (root / "locked").string() + " cannot be read" &&
           readOnly.problem.empty() &&
           readOnly.note == "the shop folder " + (root / "read-only").string() +
                                " cannot be written: its files are read, but nothing can be "
                                "kept there";
  }));
  // The user's own shop cannot be made where the user may not write.
  setenv("XDG_DATA_HOME", (root / "read-only" / "data").c_str(), 1);
  EXPECT_TRUE(HoldsAsNobody([&root] {
    const ShopFolderChoice own = ChooseShopFolder(UsersOwn());
    return own.problem == "cannot make your shop folder: cannot make the folder " +
                              (root / "read-only" / "data").string() + ": Permission denied";
  }));
  // Checked as the test's own user after both runs: the refused attempt left no data folder
  // behind.
  EXPECT_TRUE(fs::is_empty(root / "read-only"));
}

}  // namespace
}  // namespace tillview::testing
