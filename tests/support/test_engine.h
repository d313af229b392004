#pragma once

#include <filesystem>

#include "core/main_loop.h"
#include "fake_host.h"
#include "scripted_link.h"
#include "state/engine.h"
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
  MirrorState& state = engine.state;
  Panel& panel = engine.panel;
};

}  // namespace tillview::testing
