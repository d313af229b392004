// An arbitrary "Demo" script played through the read loop, on a quiet register, with a clock
// that the input drives: pauses of any length, around midnight, the script removed or the
// demonstration stopped and started again while it plays.
//
// Input: two bytes that choose the clock and the events, then the script's contents.

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/engine.h"
#include "core/main_loop.h"
#include "demo/demo_player.h"
#include "fuzz_support.h"
#include "link/link.h"

namespace tillview::fuzz {
namespace {

constexpr std::array<double, 4> kStartTimes = {36000.0, 86399.5, 0.0, 43199.9};
constexpr std::array<double, 4> kSecondsPerRead = {0.002, 0.5, 7.5, 5000.0};
constexpr std::array<std::size_t, 4> kReadsPerWait = {1, 8, 64, 1500};
constexpr std::size_t kFewestReads = 64;
constexpr std::size_t kReadsPerBudgetStep = 4;

const std::filesystem::path& ShopFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path path = ScratchFolder() / "demo";
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

// Waits of a quiet register: reads that report nothing ready, then a wait that ends empty.
void ScriptQuietRegister(FuzzLink& link, std::size_t reads, std::size_t readsPerWait) {
  for (std::size_t read = 1; read <= reads; ++read) {
    if (read % readsPerWait == 0) {
      link.Deliver("");
    } else {
      link.NothingReady();
    }
  }
}

void CheckDemo(const Engine& engine) {
  Require(engine.demo.DemoRunning() == engine.panel.BannerVisible,
          "the banner shows exactly while the demonstration runs");
  Require(!engine.demo.DemoRunning() || engine.demo.DemoFile().has_value(),
          "the script is open while the demonstration runs");
  Require(std::isfinite(engine.demo.DemoNextTime()), "the next line's time is a time");
}

}  // namespace

int DemoScriptOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t clock = size > 0 ? data[0] : 0;
  const std::uint8_t budget = size > 1 ? data[1] : 0;
  const std::size_t preambleSize = std::min<std::size_t>(size, 2);
  const std::string_view script(reinterpret_cast<const char*>(data) + preambleSize,
                                size - preambleSize);
  const std::filesystem::path& folder = ShopFolder();
  WriteFile(folder / "Demo", script);

  FuzzHost host;
  host.now = kStartTimes[clock & 3U];
  FuzzLink link(host);
  link.secondsPerRead = kSecondsPerRead[(clock >> 2) & 3U];
  Engine engine(link, host, folder);
  host.engine = &engine;
  StartUp(engine);
  OpenLink(engine);

  const std::size_t reads = kFewestReads + kReadsPerBudgetStep * budget;
  ScriptQuietRegister(link, reads, kReadsPerWait[(clock >> 4) & 3U]);
  const bool removeScript = ((clock >> 6) & 1U) != 0;
  const bool restart = ((clock >> 7) & 1U) != 0;
  bool halfWayDone = false;

  engine.demo.Toggle();
  CheckDemo(engine);
  // A pass uses up at least one read, or sends the keys that ended its wait at once.
  std::size_t passes = 0;
  while (!link.ScriptUsedUp()) {
    Require(++passes <= 2 * reads + 2, "every pass but one sending keys uses up a read");
    RunPass(engine);
    CheckAfterPass(engine, false);
    CheckDemo(engine);
    if (!halfWayDone && link.reads >= reads / 2) {
      halfWayDone = true;
      if (removeScript) {
        std::filesystem::remove(folder / "Demo");
      }
      if (restart) {
        engine.demo.Toggle();
        engine.demo.Toggle();
        CheckDemo(engine);
      }
    }
  }
  return 0;
}

}  // namespace tillview::fuzz
