/*
 * Replays the register's side of one journal day onto a pseudo-terminal, keeping the original gaps
 * scaled by a speed factor. RunReplay opens the journal, picks the given or last day, loads its
 * items, then makes an awaiting pseudo-terminal and hands it to a Replayer. The Replayer's calls
 * must run in order: WaitForPc polls until the PC turns echo off and lets it settle, Play sends
 * each item at its due time, and Linger keeps logging the PC. All waiting goes through Watch,
 * which watches standard input throughout, so a typed quit ends any phase.
 */
#include "replay.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "journal/journal_reader.h"
#include "readable.h"
#include "register_line.h"

namespace ecrsim {
namespace {

using Clock = std::chrono::steady_clock;
using tillview::journal::RegisterItem;

// Time for the PC's library to finish setting the line up once it has turned echo off.
constexpr std::chrono::milliseconds kSettleTime{100};

// Rounds up so a wait never ends before `when`, and caps at 1000 ms so a long wait becomes several
// polls. A time already past gives 0. For example, 2.3 s left gives 1000, and 0.4 ms gives 1.
int MillisecondsUntil(Clock::time_point when) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now());
  return left.count() > 0 ? static_cast<int>(std::min<long long>(left.count(), 1000)) : 0;
}

class Replayer {
 public:
  explicit Replayer(RegisterLine& line) : line_(line) {}

  // False when the PC or standard input ended the replay first.
  bool WaitForPc() {
    // The line is left out of the poll until the PC attaches, and the attachment is checked every
    // 10 ms.
    while (!line_.PcAttached()) {
      if (!Watch(Clock::now() + std::chrono::milliseconds(10), false)) {
        return false;
      }
    }
    // After echo goes off, waits kSettleTime more while already logging the line; a quit or
    // hang-up here ends the replay.
    return Watch(Clock::now() + kSettleTime, true);
  }

  bool Play(const std::vector<RegisterItem>& items, double speed) {
    const Clock::time_point start = Clock::now();
    for (const RegisterItem& item : items) {
      // The due time counts from start, not from the previous send, so delays don't add up. The
      // difference in `at` is taken as milliseconds: items at 0, 3000 and 4500 at speed 10 fall
      // due at 0, 300 and 450 ms.
      const auto offset = std::chrono::duration<double, std::milli>(
          static_cast<double>(item.at - items.front().at) / speed);
      const auto due = start + std::chrono::duration_cast<Clock::duration>(offset);
      // Watch returns early whenever input arrives, so it is called again until the item is due.
      while (Clock::now() < due) {
        if (!Watch(due, true)) {
          return false;
        }
      }
      std::printf("register -> PC: %s\n", Readable(item.text).c_str());
      // Each item goes out with a carriage return appended; a failed send is reported, but the
      // playback continues.
      if (!line_.Send(item.text + "\r")) {
        std::fprintf(stderr, "ecrsim: the PC does not take what the register sends\n");
      }
    }
    return true;
  }

  // Takes what the PC writes until "quit" or the end of standard input.
  void Linger() {
    while (Watch(Clock::now() + std::chrono::seconds(1), true)) {
    }
  }

 private:
  // Waits until `until`, logging what the PC writes. False at "quit", at the end of standard
  // input, or when the PC has closed a line it had opened.
  bool Watch(Clock::time_point until, bool pcAttached) {
    pollfd watch[2] = {{STDIN_FILENO, POLLIN, 0}, {line_.Descriptor(), POLLIN, 0}};
    // A timeout or a poll error counts as nothing to do, and the caller carries on.
    const int count = poll(watch, pcAttached ? 2 : 1, MillisecondsUntil(until));
    if (count <= 0) {
      return true;
    }
    // Any event on standard input, hang-up included, leads to a read; end of input makes
    // TakeCommands return false.
    if (watch[0].revents != 0 && !TakeCommands()) {
      return false;
    }
    // Reads at most 256 bytes per call and leaves the rest for the next poll. A hang-up is
    // reported only once no data is waiting.
    if (pcAttached && (watch[1].revents & POLLIN) != 0) {
      char chunk[256];
      const ssize_t got = read(line_.Descriptor(), chunk, sizeof chunk);
      if (got > 0) {
        std::printf("PC -> register: %s\n",
                    Readable(std::string_view(chunk, static_cast<std::size_t>(got))).c_str());
      }
    } else if (pcAttached && (watch[1].revents & (POLLHUP | POLLERR)) != 0) {
      std::fprintf(stderr, "ecrsim: the PC closed %s\n", line_.PcSide().c_str());
      return false;
    }
    return true;
  }

  bool TakeCommands() {
    char chunk[256];
    const ssize_t count = read(STDIN_FILENO, chunk, sizeof chunk);
    if (count <= 0) {
      return false;
    }
    typed_.append(chunk, static_cast<std::size_t>(count));
    // Handles every complete line and keeps a partial one in typed_, so "qu" followed by "it\n"
    // still quits.
    for (std::size_t end = typed_.find('\n'); end != std::string::npos; end = typed_.find('\n')) {
      const std::string line = typed_.substr(0, end);
      typed_.erase(0, end + 1);
      if (line == "quit") {
        return false;
      }
      std::fprintf(stderr, "ecrsim: a replay takes no commands but quit\n");
    }
    return true;
  }

  RegisterLine& line_;
  std::string typed_;
};

}  // namespace

bool ParseReplayArguments(int argc, char** argv, ReplayOptions& options, std::string& problem) {
  if (argc < 3) {
    problem = "--replay needs a journal";
    return false;
  }
  // argv[2] is the journal; the options after it come in name and value pairs.
  options.journal = argv[2];
  for (int i = 3; i < argc; i += 2) {
    const std::string_view option = argv[i];
    if (i + 1 >= argc) {
      problem = std::string(option) + " needs a value";
      return false;
    }
    const std::string value = argv[i + 1];
    if (option == "--speed") {
      char* end = nullptr;
      options.speed = std::strtod(value.c_str(), &end);
      // Rejects empty or trailing text, zero, negatives, NaN (through the negated comparison) and
      // anything above 1e6.
      if (end == value.c_str() || *end != '\0' || !(options.speed > 0) || options.speed > 1e6) {
        problem = "the speed is a number above 0, such as 10";
        return false;
      }
    } else if (option == "--day") {
      options.day = tillview::journal::ParseLocalDate(value);
      if (!options.day) {
        problem = "the day is written YYYY-MM-DD";
        return false;
      }
    } else {
      problem = "unknown option " + std::string(option);
      return false;
    }
  }
  return true;
}

int RunReplay(const ReplayOptions& options) {
  namespace journal = tillview::journal;
  journal::JournalReader reader;
  std::string problem;
  if (!reader.Open(options.journal, problem)) {
    std::fprintf(stderr, "ecrsim: %s\n", problem.c_str());
    return 1;
  }
  // With no day given and an empty journal, day stays empty and the check below reports it.
  const std::optional<journal::LocalDate> day = options.day ? options.day : reader.LastDay();
  std::vector<RegisterItem> items;
  if (day) {
    // Half-open range, from the start of the day up to the start of the next one.
    items = reader.RegisterSide(journal::StartOfLocalDay(*day),
                                journal::StartOfLocalDay(journal::NextDay(*day)));
  }
  if (items.empty()) {
    std::fprintf(stderr, "ecrsim: %s holds nothing the register sent%s%s\n",
                 options.journal.c_str(), day ? " on " : "",
                 day ? journal::FormatLocalDate(*day).c_str() : "");
    return 1;
  }
  RegisterLine line = RegisterLine::PseudoTerminalAwaitingPc();
  if (!line.Problem().empty()) {
    std::fprintf(stderr, "ecrsim: %s\n", line.Problem().c_str());
    return 1;
  }
  std::printf("ecrsim: register on %s\n", line.PcSide().c_str());
  std::printf("ecrsim: replaying %zu items of %s at %g times their pace, once the PC opens it\n",
              items.size(), journal::FormatLocalDate(*day).c_str(), options.speed);
  Replayer replayer(line);
  // A quit, end of input or PC hang-up is a normal end, so it returns 0 without the done message.
  if (!replayer.WaitForPc() || !replayer.Play(items, options.speed)) {
    return 0;
  }
  std::printf("ecrsim: replay done\n");
  replayer.Linger();
  return 0;
}

}  // namespace ecrsim
