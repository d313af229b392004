// The program opens its data files by their fixed names in the working folder and nothing else:
// no text in a data file or from the register ever names a file. The kernel's own record of the
// files opened (inotify) shows it.

#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "demo/demo_player.h"
#include "shop_folder.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

// Watches folders for files being opened or read, and lists what was.
class OpenWatch {
 public:
  OpenWatch() : descriptor_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~OpenWatch() {
    if (descriptor_ >= 0) {
      close(descriptor_);
    }
  }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  bool Ready() const { return descriptor_ >= 0; }

  void Watch(const std::filesystem::path& folder, const std::string& label) {
    const int watch = inotify_add_watch(descriptor_, folder.c_str(), IN_OPEN | IN_ACCESS);
    ASSERT_GE(watch, 0) << folder;
    labels_[static_cast<std::size_t>(watch)] = label;
  }

  // "label/name" for every file opened or read since the last call.
  std::set<std::string> Opened() {
    std::set<std::string> opened;
    alignas(inotify_event) std::array<char, 65536> buffer{};
    for (;;) {
      const ssize_t length = read(descriptor_, buffer.data(), buffer.size());
      if (length <= 0) {
        return opened;
      }
      for (ssize_t offset = 0; offset < length;) {
        inotify_event event{};
        std::memcpy(&event, buffer.data() + offset, sizeof event);
        const char* name = buffer.data() + offset + sizeof event;
        const std::size_t watch = static_cast<std::size_t>(event.wd);
        const std::string label = watch < labels_.size() ? labels_[watch] : "?";
        opened.insert(label + "/" + std::string(name, strnlen(name, event.len)));
        offset += static_cast<ssize_t>(sizeof event + event.len);
      }
    }
  }

 private:
  int descriptor_;
  std::array<std::string, 16> labels_{};
};

// Every text names the same file beside the working folder, in every way a path could be read.
constexpr const char* kPath = "../outside/secret";

TEST(NoOutsideReads, TextsThatNamePathsAreOnlyTextAndKeys) {
  ShopFolder root;
  const std::filesystem::path shop = root.Path() / "shop";
  const std::filesystem::path outside = root.Path() / "outside";
  std::filesystem::create_directories(shop);
  std::filesystem::create_directories(outside);
  root.Write("outside/secret", "2001 SEGRETO 1 1\n");
  const std::string path = kPath;
  root.Write("shop/art", "2001 " + path + " 1500 2\n" + path + " X 1 1\n");
  root.Write("shop/porta", path + "\n");
  root.Write("shop/subtot", path + "\n");
  root.Write("shop/Demo",
             "tasto " + path + "\nmess " + path + "\npausa " + path + "\n" + path + "\n");

  OpenWatch watch;
  ASSERT_TRUE(watch.Ready());
  watch.Watch(root.Path(), "root");
  watch.Watch(shop, "shop");
  watch.Watch(outside, "outside");

  TestEngine test(shop);
  test.Start();
  test.engine.demo.Toggle();
  const std::string fromRegister[] = {"\"" + path, "E" + path, "a" + path,
                                      path + "!",  path,       "2001I"};
  for (const std::string& text : fromRegister) {
    test.link.Deliver(text);
  }
  for (int pass = 0; pass < 40; ++pass) {
    test.host.now += 1.0;
    test.link.NothingReady(1);
    RunPass(test.engine);
  }

  EXPECT_EQ(test.engine.settings.PortNumber, path);
  EXPECT_EQ(test.engine.settings.SubtotalLabel, path);
  EXPECT_NE(test.link.AllWritten().find(path), std::string::npos);
  EXPECT_EQ(test.panel.Pubblicita.Text, path);
  const std::set<std::string> expected = {"shop/art", "shop/porta", "shop/subtot", "shop/Demo"};
  EXPECT_EQ(watch.Opened(), expected);
}

}  // namespace
}  // namespace tillview::testing
