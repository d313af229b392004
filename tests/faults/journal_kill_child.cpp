// Tillview's engine with the shop's journal, on the real library, for a test that kills it: it
// takes what the register sends until it is killed, and after each print line the pass took it
// writes "taken " and the line's text on standard output. SIGTERM ends it as the program ends
// (EndProgram): the link closed, then the journal's end, which writes what waits or keeps it in
// the recovery file; it then says "ended" and exits with 0.
//
//   journal_kill_child DEVICE SHOP_FOLDER
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "core/panel_events.h"
#include "headless_tillview.h"

namespace {

using namespace std::chrono_literals;

void Say(const std::string& text) {
  const std::string line = text + "\n";
  if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    _exit(3);
  }
}

// SIGTERM, taken as an event the engine's wait also sleeps on, as the program's event loop does.
int TerminationEvents() {
  sigset_t terminate;
  sigemptyset(&terminate);
  sigaddset(&terminate, SIGTERM);
  sigprocmask(SIG_BLOCK, &terminate, nullptr);
  return signalfd(-1, &terminate, SFD_NONBLOCK | SFD_CLOEXEC);
}

bool Terminated(int events) {
  signalfd_siginfo signal{};
  return read(events, &signal, sizeof signal) == static_cast<ssize_t>(sizeof signal);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: journal_kill_child DEVICE SHOP_FOLDER\n");
    return 2;
  }
  const int terminationEvents = TerminationEvents();
  tillview::harness::HeadlessTillview tillview(argv[1], {{}, argv[2], true});
  if (!tillview.LoadProblem().empty() || !tillview.Start()) {
    std::fprintf(stderr, "journal_kill_child: cannot open %s\n", argv[1]);
    return 1;
  }
  tillview.alsoWatch = [terminationEvents] { return terminationEvents; };
  Say("ready");
  std::string lastTaken;
  bool terminated = false;
  // Looked at after every pass and before every sleep: a line is said once.
  const auto takeUntilTerminated = [&] {
    if (tillview.State().LastLoopState() == tillview::LoopState::PrintLine) {
      // The receipt window's line: two blanks, the text, one blank.
      const std::string& shown = tillview.NewestReceiptLine();
      if (shown != lastTaken) {
        lastTaken = shown;
        Say("taken " + shown.substr(2, shown.size() - 3));
      }
    }
    terminated = terminated || Terminated(terminationEvents);
    return terminated;
  };
  while (!tillview.RunUntil(takeUntilTerminated, 3600s)) {
  }
  try {
    tillview::EndProgram(tillview.TheEngine());
  } catch (const tillview::harness::ProgramEnded&) {
    Say("ended");
    return 0;
  }
  return 1;
}
