#include <gtest/gtest.h>

#include <functional>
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
  EXPECT_EQ(test.engine.link.Channel().PortHandle(), 7);
  EXPECT_EQ(test.panel.LinkLamp.Port, "COM2");
  EXPECT_EQ(test.state.LastLoopState(), LoopState::KeyInHand);
  EXPECT_EQ(test.host.messages, 0);
}

// A host that hears why the port would not open; the user sets another port the first
// `portsChosen` times.
class LinkFailureHost : public FakeHost {
 public:
  bool ShowLinkFailure(std::string_view caption, std::string_view text,
                       const LinkFailure& failure) override {
    portName = failure.portName;
    status = failure.status;
    Host::ShowLinkFailure(caption, text, failure);
    if (portsChosen == 0) {
      return false;
    }
    --portsChosen;
    if (onPortChosen) {
      onPortChosen();
    }
    return true;
  }
  std::string portName;
  std::int32_t status = 0;
  int portsChosen = 0;
  std::function<void()> onPortChosen;
};

// A register whose library refuses the first `refusals` opens.
class LinkRefusingAtFirst : public ScriptedLink {
 public:
  explicit LinkRefusingAtFirst(int refusals) : refusals_(refusals) {}
  std::int32_t Open(char* port, std::int32_t* handle, std::int32_t speed) override {
    ScriptedLink::Open(port, handle, speed);
    if (refusals_ == 0) {
      return 0;
    }
    --refusals_;
    *handle = -1;
    return -2;
  }

 private:
  int refusals_;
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

// The user chose another port in the device-error box: the link opens on it in this same
// process, and the box comes again as long as the port chosen will not open either.
TEST(OpenLink, APortChosenAfterARefusalIsOpenedInsteadOfEndingTheProgram) {
  LinkRefusingAtFirst link(2);
  LinkFailureHost host;
  host.portsChosen = 2;
  Engine engine(link, host, "/nonexistent-tillview-test-folder");
  StartUp(engine);

  EXPECT_TRUE(OpenLink(engine));

  EXPECT_EQ(host.messages, 2);
  EXPECT_EQ(link.openedPorts.size(), 3U);
  EXPECT_EQ(link.closedHandles, (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(engine.link.Channel().PortHandle(), 7);
  EXPECT_EQ(MirrorForTest::State(engine.mirror).LastLoopState(), LoopState::KeyInHand);
}

// Register port... while the register runs: the same mirror goes on with the new link, and keys
// meant for the old register never reach the new one; the demonstration stops.
TEST(ReopenLink, OpensTheLinkAgainAndDropsTheKeysMeantForTheOldRegister) {
  TestEngine test;
  test.Start();
  PassesOf passes(test);
  passes.Receive("12");
  StrikePanelKey(test.engine, "1500Q");
  test.link.handleToGive = 9;

  EXPECT_TRUE(ReopenLink(test.engine));

  EXPECT_EQ(test.link.openedPorts.size(), 2U);
  EXPECT_EQ(test.link.closedHandles, (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(test.engine.link.Channel().PortHandle(), 9);
  EXPECT_FALSE(test.state.KeyQueue.KeysPending());
  passes.Receive("3");
  EXPECT_TRUE(test.link.writes.empty());
}

TEST(EndProgram, ClosesTheLinkWithoutSendingWaitingKeys) {
  TestEngine test;
  test.Start();
  StrikePanelKey(test.engine, "1500Q");

  EXPECT_THROW(EndProgram(test.engine), ProgramEnded);

  EXPECT_TRUE(test.link.writes.empty());
  EXPECT_EQ(test.link.closedHandles.back(), 0);
  EXPECT_EQ(test.engine.link.Channel().PortHandle(), 0);
}

}  // namespace
}  // namespace tillview::testing
