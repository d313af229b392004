// The per-user settings file: what is read from it, what is ignored and told, how a choice is
// written into it, and how the library takes it when it opens a port.

#include "settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "as_nobody.h"
#include "link_test_support.h"
#include "regilink.h"
#include "shop_folder.h"

namespace regilink::testing {
namespace {

namespace fs = std::filesystem;
using tillview::testing::ShopFolder;

std::string Contents(const fs::path& file) {
  // A file that is missing or cannot be opened reads as an empty string.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Joins the complaints one per line, for failure messages and for comparing them whole.
std::string AllComplaints(const PortSettings& settings) {
  std::string all;
  for (const std::string& complaint : settings.complaints) {
    all += complaint + "\n";
  }
  return all;
}

// Each case makes the file at `file` (in an empty folder with a sibling folder "elsewhere") and
// reads it.
struct ReadCase {
  std::string what;
  // Builds whatever should stand at `file`; it may also place files in `elsewhere`, or make
  // nothing at all.
  std::function<void(const fs::path& file, const fs::path& elsewhere)> make;
  // The settings the read should produce, keyed by port name.
  std::map<std::string, std::string> values;
  std::vector<std::string> complaints;  // each is found in one line told, in this order
};

void WriteFile(const fs::path& file, const std::string& content) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // anything reads the file.
  std::ofstream(file, std::ios::binary) << content;
}

auto Content(std::string content) {
  // The content is captured by copy, since the returned maker is called after this function has
  // returned.
  return [content](const fs::path& file, const fs::path&) { WriteFile(file, content); };
}

// Appends 18-byte lines until the text reaches `bytes`: 65 KiB (66560 bytes) takes 3698 lines,
// 66564 bytes, which is over the 64 KiB limit.
std::string ManyLines(std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) {
    text += "COM2=/dev/ttyUSB0\n";
  }
  return text;
}

// 4000 bytes that are not setting lines, used to check that complaints about them stop after five
// lines.
std::string BinaryJunk() {
  std::string junk;
  for (int i = 0; i < 4000; ++i) {
    junk += static_cast<char>((i * 37) % 256);
  }
  return junk;
}

TEST(SettingsFile, ReadsSettingsAndTellsWhatItIgnores) {
  // The text every complaint about a rejected line contains after its "path:line" prefix.
  const std::string ignoredLine = ": ignored: not COM<n>=sim or COM<n>=/absolute/device/path";
  const ReadCase cases[] = {
      {"missing", [](const fs::path&, const fs::path&) {}, {}, {}},
      {"empty", Content(""), {}, {}},
      {"comments and blank lines", Content("# ports\n\n   \n\t# more\n"), {}, {}},
      {"settings, blanks around them, Windows line ends, a later line winning",
       Content("COM2=/dev/ttyUSB0\r\n  COM3 = sim \r\nCOM02=/dev/ttyACM0\n"),
       {{"COM2", "/dev/ttyACM0"}, {"COM3", "sim"}},
       {}},
      {"lines that are no setting",
       Content("COM2=ttyUSB0\nCOM3=/dev/ttyS2\nCOM0=sim\nCOM4=\nport 5\nCOM6=/dev/tty\tUSB0\n"),
       {{"COM3", "/dev/ttyS2"}},
       {"ports:1" + ignoredLine, "ports:3" + ignoredLine, "ports:4" + ignoredLine,
        "ports:5" + ignoredLine, "ports:6" + ignoredLine}},
      {"binary junk: five lines told, the rest counted",
       Content(BinaryJunk()),
       {},
       {"ports:1" + ignoredLine, ignoredLine, ignoredLine, ignoredLine, ignoredLine,
        " more lines ignored"}},
      {"larger than 64 KiB, even of good lines",
       Content(ManyLines(65 * 1024)),
       {},
       {"ports is larger than 64 KiB; its settings are ignored"}},
      {"a symbolic link to a file elsewhere is followed",
       [](const fs::path& file, const fs::path& elsewhere) {
         WriteFile(elsewhere / "mine", "COM2=sim\n");
         fs::create_symlink(elsewhere / "mine", file);
       },
       {{"COM2", "sim"}},
       {}},
      {"a symbolic link to nothing is no file",
       [](const fs::path& file, const fs::path& elsewhere) {
         fs::create_symlink(elsewhere / "gone", file);
       },
       {},
       {}},
      {"a symbolic link to itself",
       [](const fs::path& file, const fs::path&) { fs::create_symlink(file, file); },
       {},
       {"ports cannot be read: Too many levels of symbolic links"}},
      {"a folder",
       [](const fs::path& file, const fs::path&) { fs::create_directory(file); },
       {},
       {"ports is not a regular file; its settings are ignored"}},
      {"a named pipe does not hang the reader",
       [](const fs::path& file, const fs::path&) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
       {},
       {"ports is not a regular file"}},
      {"a symbolic link to a device",
       [](const fs::path& file, const fs::path&) { fs::create_symlink("/dev/zero", file); },
       {},
       {"ports is not a regular file"}},
  };
  // Each case gets its own empty folder, so no file from an earlier case is left behind.
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    ShopFolder folder;
    fs::create_directory(folder.Path() / "elsewhere");
    const fs::path file = folder.Path() / "ports";
    c.make(file, folder.Path() / "elsewhere");

    const PortSettings settings = ReadPortSettings(file);
    EXPECT_EQ(settings.values, c.values);
    // The count is asserted first, so the loop below never indexes past the complaints that came.
    ASSERT_EQ(settings.complaints.size(), c.complaints.size()) << AllComplaints(settings);
    for (std::size_t i = 0; i < c.complaints.size(); ++i) {
      EXPECT_NE(settings.complaints[i].find(c.complaints[i]), std::string::npos)
          << settings.complaints[i];
      // Every complaint starts with the file's path.
      EXPECT_TRUE(settings.complaints[i].starts_with(file.string())) << settings.complaints[i];
    }
  }
}

TEST(SettingsFile, AFileThisUserMayNotReadIsIgnoredAndTold) {
  ShopFolder folder;
  // The folder is opened to others, so that only the file's own mode, 0, keeps "nobody" from
  // reading it.
  ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
  const fs::path file = folder.Path() / "ports";
  WriteFile(file, "COM2=sim\n");
  ASSERT_EQ(chmod(file.c_str(), 0), 0);
  EXPECT_TRUE(tillview::testing::HoldsAsNobody([&file] {
    const PortSettings settings = ReadPortSettings(file);
    return settings.values.empty() &&
           AllComplaints(settings) ==
               file.string() + " cannot be read: Permission denied; its settings are ignored\n";
  }));
}

// Sets an environment variable for one test, and puts back what was there.
class ScopedVariable {
 public:
  // A null value unsets the variable. Either way, the old value is saved first so the destructor
  // can put it back.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // A variable that had no value before is unset again instead of being left empty.
  ~ScopedVariable() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

TEST(SettingsFile, LivesInTheUsersConfigurationFolder) {
  struct Case {
    const char* configHome;
    const char* home;
    std::string file;
  };
  // An absolute XDG_CONFIG_HOME is used as it is. An unset, empty or relative one falls back to
  // $HOME/.config. With no HOME, or a relative one, there is no file: the path is empty.
  const Case cases[] = {
      {"/tmp/config", "/home/till", "/tmp/config/regilink/ports"},
      {nullptr, "/home/till", "/home/till/.config/regilink/ports"},
      {"", "/home/till", "/home/till/.config/regilink/ports"},
      {"relative/config", "/home/till", "/home/till/.config/regilink/ports"},
      {nullptr, nullptr, ""},
      {nullptr, "relative", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.configHome ? c.configHome : "(unset)") + ", " +
                 (c.home ? c.home : "(unset)"));
    // Both variables are restored at the end of each pass, in reverse order of setting.
    ScopedVariable configHome("XDG_CONFIG_HOME", c.configHome);
    ScopedVariable home("HOME", c.home);
    EXPECT_EQ(PortSettingsFile().string(), c.file);
  }
}

TEST(SettingsFile, AChoiceMakesTheFileInAPrivateFolder) {
  ShopFolder folder;
  const fs::path file = folder.Path() / "config" / "regilink" / "ports";
  // An empty result means the write succeeded; otherwise it holds the reason.
  ASSERT_EQ(WritePortSetting(file, "COM2", "/dev/serial/by-id/usb-X-if00-port0"), "");
  EXPECT_EQ(ReadPortSettings(file).values,
            (std::map<std::string, std::string>{{"COM2", "/dev/serial/by-id/usb-X-if00-port0"}}));
  EXPECT_TRUE(Contents(file).starts_with("# Register ports for libregilink"));
  for (const fs::path& made : {file.parent_path(), file.parent_path().parent_path()}) {
    // Both missing folders are made with owner-only access (0700).
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
  }
  // The file itself is 0644: the owner reads and writes, everyone else reads.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
  // Nothing else is left in the folder: the new content came through one rename.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST(SettingsFile, AChoiceKeepsTheOtherLines) {
  ShopFolder folder;
  const fs::path file = folder.Path() / "ports";
  WriteFile(file, "# my ports\nCOM1=sim\nCOM2=/dev/ttyUSB0\nnonsense\nCOM02=/dev/ttyUSB1");
  ASSERT_EQ(WritePortSetting(file, "COM2", "sim"), "");
  // The new value replaces the COM2 line in place. The later COM02 line, which names the same
  // port, is dropped, and the file now ends with a newline.
  EXPECT_EQ(Contents(file), "# my ports\nCOM1=sim\nCOM2=sim\nnonsense\n");
  ASSERT_EQ(WritePortSetting(file, "COM3", "/dev/ttyACM0"), "");
  // A port not yet in the file is appended at its end.
  EXPECT_EQ(Contents(file), "# my ports\nCOM1=sim\nCOM2=sim\nnonsense\nCOM3=/dev/ttyACM0\n");
}

TEST(SettingsFile, AChoiceReplacesALinkInsteadOfWritingThroughIt) {
  ShopFolder folder;
  const fs::path elsewhere = folder.Path() / "elsewhere";
  fs::create_directory(elsewhere);
  WriteFile(elsewhere / "theirs", "COM1=sim\n");
  const fs::path file = folder.Path() / "ports";
  fs::create_symlink(elsewhere / "theirs", file);

  ASSERT_EQ(WritePortSetting(file, "COM2", "sim"), "");
  // The link is replaced by a regular file that holds what the link's target held plus the new
  // line.
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(Contents(file), "COM1=sim\nCOM2=sim\n");
  EXPECT_EQ(Contents(elsewhere / "theirs"), "COM1=sim\n");
  // The target keeps its content, and no other file was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);
}

TEST(SettingsFile, AChoiceThatCannotBeWrittenSaysWhyAndChangesNothing) {
  struct Case {
    std::string what;
    std::function<void(const fs::path& file)> make;
    std::string port;
    std::string value;
    std::string said;
  };
  const Case cases[] = {
      {"a relative device", [](const fs::path&) {}, "COM2", "dev/ttyUSB0", "is no port setting"},
      {"no port name", [](const fs::path&) {}, "COMX", "sim", "is no port setting"},
      {"a file too large to be the user's settings",
       [](const fs::path& file) { WriteFile(file, ManyLines(65 * 1024)); }, "COM2", "sim",
       "ports is larger than 64 KiB; move it away and choose again"},
      {"a folder in the file's place", [](const fs::path& file) { fs::create_directory(file); },
       "COM2", "sim", "ports is not a regular file; move it away and choose again"},
      {"a file in the folder's place",
       [](const fs::path& file) {
         // The empty "regilink" folder is removed and a plain file put in its place, so the
         // settings file's folder cannot be used.
         fs::remove(file.parent_path());
         WriteFile(file.parent_path(), "");
       },
       "COM2", "sim", "cannot write in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopFolder folder;
    fs::create_directory(folder.Path() / "regilink");
    const fs::path file = folder.Path() / "regilink" / "ports";
    c.make(file);
    // The whole tree is listed before and after the write. The two lists must be equal, so a
    // failed write creates and removes nothing.
    std::vector<fs::path> before;
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
      before.push_back(entry.path());
    }

    const std::string problem = WritePortSetting(file, c.port, c.value);
    EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
    std::vector<fs::path> after;
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
      after.push_back(entry.path());
    }
    EXPECT_EQ(after, before);
  }
}

// The library takes the file when it opens a port.
class SettingsFileOpen : public LinkTest {
 protected:
  // folder_ is declared before configHome_, so it is built first and its path exists when
  // XDG_CONFIG_HOME is set. On destruction the variable is restored before the folder goes.
  SettingsFileOpen() : configHome_("XDG_CONFIG_HOME", folder_.Path().c_str()) {
    fs::create_directory(folder_.Path() / "regilink");
  }
  // The settings file the library reads once XDG_CONFIG_HOME points at the fixture's folder.
  fs::path File() const { return folder_.Path() / "regilink" / "ports"; }

  ShopFolder folder_;
  ScopedVariable configHome_;
};

TEST_F(SettingsFileOpen, APortSetInTheFileOpens) {
  WriteFile(File(), "COM7=sim\n");
  const Opened opened = OpenPort("COM7");
  EXPECT_EQ(opened.status, REGILINK_OK) << opened.errors;
  // A file with only valid lines makes the open print nothing.
  EXPECT_EQ(opened.errors, "");
}

TEST_F(SettingsFileOpen, TheEnvironmentOverridesTheFile) {
  WriteFile(File(), "COM7=sim\n");
  Configure(7, "/nonexistent/ttyUSB9");
  const Opened opened = OpenPort("COM7");
  // REGILINK_COM7 wins over the file's COM7=sim, so the open looks for the named device and fails
  // with ENODEV.
  EXPECT_EQ(opened.status, REGILINK_ENODEV);
  EXPECT_NE(opened.errors.find("/nonexistent/ttyUSB9"), std::string::npos) << opened.errors;
}

TEST_F(SettingsFileOpen, AnIgnoredLineIsToldAndTheRestTaken) {
  WriteFile(File(), "COM7=sim\nCOM8=sim; rm -rf /\n");
  const Opened opened = OpenPort("COM7");
  EXPECT_EQ(opened.status, REGILINK_OK);
  EXPECT_EQ(opened.errors, "regilink: " + File().string() +
                               ":2: ignored: not COM<n>=sim or COM<n>=/absolute/device/path\n");
}

TEST_F(SettingsFileOpen, APortTheFileDoesNotSetIsTheSerialDevice) {
  WriteFile(File(), "COM7=sim\n");
  // The file sets only COM7, so COM4242 still falls back to /dev/ttyS4241.
  const Opened opened = OpenPort("COM4242");
  EXPECT_NE(opened.errors.find("COM4242: cannot open /dev/ttyS4241"), std::string::npos)
      << opened.errors;
}

}  // namespace
}  // namespace regilink::testing
