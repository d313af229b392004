// The register sends without pause: first at the pace of its line, 9600 baud (one character every
// 1.04 ms), with the engine sleeping on the library's wait descriptor between items and then
// polling the library as with another vendor's; then as fast as a pseudo-terminal takes them.
// Tillview's engine runs on the real libregilink.so.1 and every pass is checked against the
// numbered item it must have handled. The processor time is that of the thread that runs the
// engine; the register's own thread is not counted.
//
//   build/bin/flood_bench [--journal] [seconds of each flood, 60 by default]
//       --journal keeps the shop's journal as the program does, every item committed to it
//   build/bin/flood_bench --serve SECONDS
//       plays only the register, for another program (the real Tillview): prints the name of its
//       pseudo-terminal, waits for the program to open it, floods at line rate for SECONDS.
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "flood.h"
#include "headless_tillview.h"
#include "pty_peer.h"

namespace tillview::bench {
namespace {

bool Flood(harness::FloodPace pace, harness::WaitPath path, int seconds, bool withJournal) {
  harness::PtyPeer peer;
  harness::HeadlessTillview tillview(peer.Path().string(),
                                     harness::HeadlessShop{{}, {}, withJournal, path});
  if (!tillview.LoadProblem().empty() || !tillview.Start()) {
    std::fprintf(stderr, "flood_bench: cannot open the register: %s\n",
                 tillview.LoadProblem().c_str());
    return false;
  }
  const harness::FloodOutcome outcome =
      harness::RunFlood(tillview, peer, pace, {0, std::chrono::seconds(seconds)});
  const bool paced = pace == harness::FloodPace::kLineRate;
  std::printf("%s, %s%s, for %.1f s\n",
              paced ? "At line rate (9600 baud)" : "Unpaced (no baud limit)",
              path == harness::WaitPath::kEventDriven ? "sleeping between items" : "polling",
              withJournal ? ", journal on" : "", outcome.seconds);
  std::printf("  %llu items (%llu characters) sent, %llu handled in order, %.0f items/s\n",
              static_cast<unsigned long long>(outcome.sent),
              static_cast<unsigned long long>(outcome.characters),
              static_cast<unsigned long long>(outcome.handled),
              static_cast<double>(outcome.handled) / outcome.seconds);
  std::printf("  engine processor time %.3f s: %.2f %% of one core%s\n", outcome.engineCpuSeconds,
              100.0 * outcome.engineCpuSeconds / outcome.seconds,
              paced ? " (target: under 2 %)" : "");
  if (!outcome.firstFault.empty()) {
    std::printf("  FAULT: %s\n", outcome.firstFault.c_str());
  }
  return outcome.firstFault.empty() && outcome.handled == outcome.sent;
}

// The register alone, for a program that is started on the name printed.
int Serve(int seconds) {
  harness::PtyPeer peer;
  std::printf("flood_bench: register on %s\n", peer.Path().c_str());
  std::fflush(stdout);
  for (int tries = 0; !peer.PcAttached(); ++tries) {
    if (tries == 1000) {
      std::fprintf(stderr, "flood_bench: nobody opened %s\n", peer.Path().c_str());
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::printf("flood_bench: flooding\n");
  std::fflush(stdout);
  harness::FloodProgress progress;
  harness::SendFlood(peer, harness::FloodPace::kLineRate, {0, std::chrono::seconds(seconds)},
                     progress);
  std::printf("flood_bench: sent %llu items\n",
              static_cast<unsigned long long>(progress.sent.load()));
  return 0;
}

}  // namespace
}  // namespace tillview::bench

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--serve" && std::atoi(argv[2]) > 0) {
    return tillview::bench::Serve(std::atoi(argv[2]));
  }
  const bool withJournal = argc > 1 && std::string_view(argv[1]) == "--journal";
  const int first = withJournal ? 2 : 1;
  const int seconds = argc == first + 1 ? std::atoi(argv[first]) : argc == first ? 60 : 0;
  if (seconds <= 0) {
    std::fprintf(stderr,
                 "usage: flood_bench [--journal] [seconds of each flood] | flood_bench --serve "
                 "SECONDS\n");
    return 2;
  }
  using tillview::harness::FloodPace;
  using tillview::harness::WaitPath;
  bool ok =
      tillview::bench::Flood(FloodPace::kLineRate, WaitPath::kEventDriven, seconds, withJournal);
  ok = tillview::bench::Flood(FloodPace::kLineRate, WaitPath::kPolling, seconds, withJournal) && ok;
  ok =
      tillview::bench::Flood(FloodPace::kUnlimited, WaitPath::kEventDriven, seconds, withJournal) &&
      ok;
  return ok ? 0 : 1;
}
