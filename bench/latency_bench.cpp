// How long an item takes from the register to the mirror, and a click from the panel to the
// register: Tillview's engine on the real libregilink.so.1, ecrsim at the far end of a
// pseudo-terminal, sample after sample at random moments.
//
//   build/bin/latency_bench [--journal] [samples of each kind, 1000 by default]
//
// --journal keeps the shop's journal as the program does: each item is committed to it in the
// pass that handles it.
//
// register -> mirror: from the moment the command is typed to ecrsim (which then writes the item)
//   to the end of the pass that handled the item; an upper bound of the time from ecrsim's last
//   byte, since it also holds ecrsim's own work. "-> event pump" runs on to the next event pump,
//   where the program's window takes what the pass changed.
// click -> register: from the click to ecrsim's log of the keys it read, also an upper bound. A
//   click is taken at the next event pump, as in the program.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ecrsim_child.h"
#include "headless_tillview.h"

namespace tillview::bench {
namespace {

using Clock = std::chrono::steady_clock;
using harness::EcrsimChild;
using namespace std::chrono_literals;

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

enum class Kind : int { kNone, kKeyToken, kMessage, kClick };

// The sample under way, shared by the thread that makes it and the thread that runs the engine.
struct CurrentSample {
  std::atomic<Kind> kind{Kind::kNone};
  std::atomic<int> number{0};
  std::atomic<std::int64_t> start{0};
  std::atomic<std::int64_t> handled{0};  // the pass that handled the item ended
  std::atomic<std::int64_t> pumped{0};   // the event pump after that pass
  std::atomic<std::int64_t> arrived{0};  // ecrsim read the clicked keys
  std::atomic<bool> clickWaiting{false};
};

struct Stop {};

struct Figures {
  std::vector<double> toMirror;
  std::vector<double> toPump;
  std::vector<double> clickToRegister;
  int lost = 0;
};

void Print(const char* what, std::vector<double> milliseconds) {
  if (milliseconds.empty()) {
    std::printf("  %-30s no samples\n", what);
    return;
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  const std::size_t count = milliseconds.size();
  const auto at = [&](double share) {
    return milliseconds[std::min(count - 1, static_cast<std::size_t>(share * count))];
  };
  std::printf("  %-30s median %7.3f ms   p99 %7.3f ms   max %7.3f ms   (%zu samples)\n", what,
              at(0.5), at(0.99), milliseconds.back(), count);
}

double Milliseconds(std::int64_t from, std::int64_t to) {
  return static_cast<double>(to - from) / 1e6;
}

// Waits until `done` holds, for at most a second.
template <typename Done>
bool WaitFor(Done done) {
  const Clock::time_point deadline = Clock::now() + 1s;
  while (!done()) {
    if (Clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(200us);
  }
  return true;
}

// Makes the samples one after the other, each at a random moment after the last one settled.
void MakeSamples(EcrsimChild& ecrsim, CurrentSample& sample, int samplesOfEachKind,
                 Figures& figures) {
  std::mt19937 random(20250512);
  std::uniform_int_distribution<int> pauseMicroseconds(3000, 8000);
  for (int index = 0; index < 3 * samplesOfEachKind; ++index) {
    std::this_thread::sleep_for(std::chrono::microseconds(pauseMicroseconds(random)));
    const Kind kind = index % 3 == 0   ? Kind::kKeyToken
                      : index % 3 == 1 ? Kind::kMessage
                                       : Kind::kClick;
    const int number = index / 3 + 1;
    sample.handled = 0;
    sample.pumped = 0;
    sample.arrived = 0;
    sample.number = number;
    sample.start = Now();
    sample.kind = kind;
    bool complete = false;
    if (kind == Kind::kClick) {
      sample.clickWaiting = true;
      complete = WaitFor([&] { return sample.arrived.load() != 0; });
      if (complete) {
        figures.clickToRegister.push_back(Milliseconds(sample.start, sample.arrived));
      }
    } else {
      ecrsim.Type(kind == Kind::kKeyToken ? "key " + std::to_string(number) + "P"
                                          : "error " + std::to_string(number));
      complete = WaitFor([&] { return sample.pumped.load() != 0; });
      if (complete) {
        figures.toMirror.push_back(Milliseconds(sample.start, sample.handled));
        figures.toPump.push_back(Milliseconds(sample.start, sample.pumped));
      }
    }
    sample.kind = Kind::kNone;
    figures.lost += complete ? 0 : 1;
    // The register's print lines after a sale settle before the next sample.
    std::this_thread::sleep_for(5ms);
  }
}

// Times ecrsim's log of the clicked keys as it comes.
void WatchEcrsim(EcrsimChild& ecrsim, CurrentSample& sample, const std::atomic<bool>& finished) {
  while (!finished) {
    const std::optional<std::string> line = ecrsim.ReadLine(100ms);
    if (line && sample.kind == Kind::kClick &&
        *line == "PC -> register: " + std::to_string(sample.number) + "P") {
      sample.arrived = Now();
    }
  }
}

bool PassHandled(const harness::HeadlessTillview& tillview, Kind kind, int number) {
  const MirrorState& state = tillview.State();
  switch (kind) {
    case Kind::kKeyToken:
      return state.LoopState == LoopState::KeyInHand && state.CurKey == "P" &&
             state.TypedDigits == std::to_string(number);
    case Kind::kMessage:
      return state.LoopState == LoopState::Message &&
             tillview.Shown().Display.Caption == "E" + std::to_string(number);
    default:
      return false;
  }
}

int Run(int samplesOfEachKind, bool withJournal) {
  EcrsimChild ecrsim;
  if (ecrsim.Device().empty()) {
    std::fprintf(stderr, "latency_bench: ecrsim did not start\n");
    return 1;
  }
  harness::HeadlessTillview tillview(ecrsim.Device(), harness::HeadlessShop{{}, {}, withJournal});
  if (!tillview.LoadProblem().empty() || !tillview.Start()) {
    std::fprintf(stderr, "latency_bench: cannot open %s: %s\n", ecrsim.Device().c_str(),
                 tillview.LoadProblem().c_str());
    return 1;
  }

  CurrentSample sample;
  std::atomic<bool> finished{false};
  Figures figures;
  tillview.onPump = [&] {
    if (finished) {
      throw Stop{};
    }
    if (sample.handled != 0 && sample.pumped == 0) {
      sample.pumped = Now();
    }
    if (sample.clickWaiting.exchange(false)) {
      tillview.Click(std::to_string(sample.number) + "P");
    }
  };
  std::thread watcher(WatchEcrsim, std::ref(ecrsim), std::ref(sample), std::cref(finished));
  std::thread sampler([&] {
    MakeSamples(ecrsim, sample, samplesOfEachKind, figures);
    finished = true;
  });
  try {
    for (;;) {
      tillview.RunPass();
      const Kind kind = sample.kind;
      if (kind != Kind::kNone && sample.handled == 0 &&
          PassHandled(tillview, kind, sample.number)) {
        sample.handled = Now();
      }
    }
  } catch (const Stop&) {
  }
  sampler.join();
  watcher.join();

  std::printf(
      "Latency through libregilink.so.1 and ecrsim on a pseudo-terminal%s "
      "(target: median under 3 ms, p99 under 10 ms)\n",
      withJournal ? ", journal on" : "");
  Print("register -> mirror state", figures.toMirror);
  Print("register -> next event pump", figures.toPump);
  Print("click -> bytes at ecrsim", figures.clickToRegister);
  if (figures.lost > 0) {
    std::printf("  %d samples never completed\n", figures.lost);
  }
  return figures.lost == 0 ? 0 : 1;
}

}  // namespace
}  // namespace tillview::bench

int main(int argc, char** argv) {
  const bool withJournal = argc > 1 && std::string_view(argv[1]) == "--journal";
  const int first = withJournal ? 2 : 1;
  const int samples = argc > first ? std::atoi(argv[first]) : 1000;
  if (samples <= 0 || argc > first + 1) {
    std::fprintf(stderr, "usage: latency_bench [--journal] [samples of each kind]\n");
    return 2;
  }
  return tillview::bench::Run(samples, withJournal);
}
