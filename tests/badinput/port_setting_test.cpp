// The port setting with the real register-interface library: only "COM" and a plain number name
// a port. Anything else in "porta" opens nothing, and the program ends with the device error.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/engine.h"
#include "core/main_loop.h"
#include "core/panel_events.h"
#include "fake_host.h"
#include "link/library_link.h"
#include "link/link.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

struct RealLinkEngine {
  explicit RealLinkEngine(const std::filesystem::path& folder)
      : link(LoadRegisterLink(reason)), engine(*link, host, folder) {}

  std::string reason;
  std::unique_ptr<RegisterLink> link;
  FakeHost host;
  Engine engine;
};

TEST(PortSetting, ThatIsNotAPlainNumberOpensNothingWithTheRealLibrary) {
  const std::string settings[] = {
      "2; rm -rf /",
      "../x",
      "",
      "2a",
      "-1",
      "0",
      "12345",
      "/dev/ttyS0",
      "COM2",
      "2 2",
      std::string(1000 * 1000, '9'),  // the longest a data file under its 1 MB limit holds
  };
  for (const std::string& setting : settings) {
    SCOPED_TRACE("porta \"" + setting.substr(0, 20) + "\"");
    ShopFolder folder;
    folder.Write("porta", "\"" + setting + "\"\n");
    RealLinkEngine test(folder.Path());
    ASSERT_EQ(test.reason, "");

    StartUp(test.engine);
    ASSERT_EQ(test.engine.settings.PortNumber, setting);
    EXPECT_THROW(OpenLink(test.engine), ProgramEnded);

    EXPECT_EQ(test.host.messages, 1);
    EXPECT_EQ(test.host.messageText, "COM" + setting + "Device Error !");
  }
}

// The control: a plain number opens the port, here on the library's simulated register.
TEST(PortSetting, APlainNumberOpensThePort) {
  ShopFolder folder;
  folder.Write("porta", "7\n");
  setenv("REGILINK_COM7", "sim", 1);
  RealLinkEngine test(folder.Path());
  ASSERT_EQ(test.reason, "");

  StartUp(test.engine);
  OpenLink(test.engine);
  EXPECT_EQ(test.host.messages, 0);
  EXPECT_GE(test.engine.link.Channel().PortHandle(), 0);
  EXPECT_EQ(test.engine.mirror.State().LastLoopState(), LoopState::KeyInHand);

  EXPECT_THROW(EndProgram(test.engine), ProgramEnded);
  unsetenv("REGILINK_COM7");
}

}  // namespace
}  // namespace tillview::testing
