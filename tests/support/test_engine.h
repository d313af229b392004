#pragma once

#include <filesystem>
#include <string>

#include "blocking_passes.h"
#include "core/engine.h"
#include "core/main_loop.h"
#include "core/panel_events.h"
#include "fake_host.h"
#include "mirror_for_test.h"
#include "number_entry_for_test.h"
#include "scripted_link.h"
#include "state_names.h"

namespace tillview::testing {

// An engine on a scripted register and a fake host, its data files read from `folder` (an empty
// folder by default, so the defaults hold).
struct TestEngine {
  explicit TestEngine(std::filesystem::path folder = "/nonexistent-tillview-test-folder")
      : engine(link, host, std::move(folder)) {}

  // The start-up of the first activation without entering the main loop: StartUp and OpenLink.
  void Start();

  ScriptedLink link;
  FakeHost host;
  Engine engine;
  MirrorState& state = MirrorForTest::State(engine.mirror);
  ReceiptMirror& receipt = MirrorForTest::Receipt(engine.mirror);
  NumberEntry& entry = MirrorForTest::Entry(engine.mirror);
  Panel& panel = engine.panel;
};

// Passes of a test engine, one at a time: what the register sends, or keys clicked on the panel
// while the register is quiet (taken in the event pump of the pass's wait, as a click is).
class PassesOf {
 public:
  explicit PassesOf(TestEngine& test) : test_(test) {
    test_.host.onPump = [this] {
      if (!clicks_.empty()) {
        StrikePanelKey(test_.engine, clicks_);
        clicks_.clear();
      }
    };
  }
  PassesOf(const PassesOf&) = delete;
  PassesOf& operator=(const PassesOf&) = delete;

  void Receive(const std::string& text) {
    test_.link.Deliver(text);
    RunPass(test_.engine);
  }
  void Click(const std::string& keys) {
    clicks_ = keys;
    test_.link.NothingReady(1);
    RunPass(test_.engine);
  }

 private:
  TestEngine& test_;
  std::string clicks_;
};

}  // namespace tillview::testing
