#include <gtest/gtest.h>

#include <string>

#include "core/panel_events.h"
#include "link/link.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

// A register whose library refuses every open.
class RefusingLink : public ScriptedLink {
 public:
  std::int32_t Open(char* port, std::int32_t* handle, std::int32_t speed) override {
    ScriptedLink::Open(port, handle, speed);
    *handle = -1;
    return -2;
  }
};

TEST(OpenLink, HandsTheLibraryThePortNameWithItsNulPaddedWithBlanks) {
  TestEngine test;
  test.Start();

  ASSERT_EQ(test.link.openedPorts.size(), 1U);
  std::string expected = std::string("COM2") + '\0';
  expected.resize(100, ' ');
  EXPECT_EQ(test.link.openedPorts[0], expected);
  EXPECT_EQ(test.link.openSpeeds[0], 9600);
  EXPECT_EQ(test.link.closedHandles, std::vector<std::int32_t>{0}) << "closed before opening";
  EXPECT_EQ(test.engine.channel.PortHandle(), 7);
  EXPECT_EQ(test.panel.LinkLamp.Port, "COM2");
  EXPECT_EQ(test.state.LoopState, LoopState::KeyInHand);
  EXPECT_EQ(test.host.messages, 0);
}

// A host that hears why the port would not open.
class LinkFailureHost : public FakeHost {
 public:
  void ShowLinkFailure(std::string_view caption, std::string_view text,
                       const LinkFailure& failure) override {
    portName = failure.portName;
    status = failure.status;
    Host::ShowLinkFailure(caption, text, failure);
  }
  std::string portName;
  std::int32_t status = 0;
};

TEST(OpenLink, ARefusedOpenShowsTheDeviceErrorThenClosesAndEndsTheProgram) {
  RefusingLink link;
  LinkFailureHost host;
  Engine engine(link, host, "/nonexistent-tillview-test-folder");
  StartUp(engine);

  EXPECT_THROW(OpenLink(engine), ProgramEnded);

  EXPECT_EQ(host.messages, 1);
  EXPECT_EQ(host.messageText, "COM2Device Error !");
  EXPECT_EQ(host.messageCaption, kProgramTitle);
  // The library's reason goes with it, for the host to tell.
  EXPECT_EQ(host.portName, "COM2");
  EXPECT_EQ(host.status, -2);
  EXPECT_EQ(link.closedHandles, (std::vector<std::int32_t>{0, 0}));
  EXPECT_TRUE(link.readModes.empty()) << "the main loop is never entered";
}

TEST(EndProgram, ClosesTheLinkWithoutSendingWaitingKeys) {
  TestEngine test;
  test.Start();
  StrikePanelKey(test.engine, "1500Q");

  EXPECT_THROW(EndProgram(test.engine), ProgramEnded);

  EXPECT_TRUE(test.link.writes.empty());
  EXPECT_EQ(test.link.closedHandles.back(), 0);
  EXPECT_EQ(test.engine.channel.PortHandle(), 0);
}

}  // namespace
}  // namespace tillview::testing
