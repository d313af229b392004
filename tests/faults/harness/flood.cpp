#include "flood.h"
#include "patience.h"

#include <time.h>

#include <atomic>
#include <thread>

namespace tillview::harness {
namespace {

using Clock = std::chrono::steady_clock;

enum class ItemKind { kKeyToken, kPrintLine, kMessage };

ItemKind KindOf(std::uint64_t number) {
  switch (number % 3) {
    case 0:
      return ItemKind::kKeyToken;
    case 1:
      return ItemKind::kPrintLine;
    default:
      return ItemKind::kMessage;
  }
}

// A department sale: 1 to 1000 on department keys P to W in turn.
std::string TokenDigits(std::uint64_t number) {
  return std::to_string(number / 3 % 1000 + 1);
}
char TokenDepartment(std::uint64_t number) {
  return static_cast<char>('P' + number / 3 % 8);
}
// An item line as the register prints it, with its number in the text.
std::string PrintLineText(std::uint64_t number) {
  std::string text = "ITEM " + std::to_string(number);
  text.resize(20, ' ');
  return text + "1.500";
}

double ThreadCpuSeconds() {
  timespec used{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
  return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

struct SilentRegister {};

// How long the register may stay silent after its last item before the items still missing
// count as lost (a flood whose items all came ends at once); a sleeping engine looks at least
// this often.
constexpr auto kSilence = testing::kPatience;
constexpr auto kLongestSleepDuringAFlood = std::chrono::milliseconds(250);
// Items written at once when there is no pace to keep.
constexpr std::uint64_t kBatch = 256;

}  // namespace

std::string FloodItem(std::uint64_t number) {
  switch (KindOf(number)) {
    case ItemKind::kKeyToken:
      return TokenDigits(number) + TokenDepartment(number) + "\r";
    case ItemKind::kPrintLine:
      return "b" + PrintLineText(number) + "\r";
    case ItemKind::kMessage:
      return "E" + std::to_string(number) + " \r";
  }
  return {};
}

std::string CheckFloodPass(const HeadlessTillview& tillview, const ReceivedItem& handled,
                           std::uint64_t number) {
  const Panel& panel = tillview.Shown();
  switch (KindOf(number)) {
    case ItemKind::kKeyToken: {
      const std::string digits = TokenDigits(number);
      const std::string key(1, TokenDepartment(number));
      if (panel.Display.Caption == digits && handled.CurKey == key) {
        return {};
      }
      return "the display shows \"" + panel.Display.Caption + "\" for the key \"" + handled.CurKey +
             "\" instead of " + digits + key;
    }
    case ItemKind::kPrintLine: {
      const std::string shown = "  " + PrintLineText(number) + " ";
      if (tillview.NewestReceiptLine() == shown) {
        return {};
      }
      return "the receipt ends with \"" + tillview.NewestReceiptLine() + "\" instead of \"" +
             shown + "\"";
    }
    case ItemKind::kMessage: {
      const std::string shown = "E" + std::to_string(number);
      if (panel.Display.Caption == shown) {
        return {};
      }
      return "the display shows \"" + panel.Display.Caption + "\" instead of \"" + shown + "\"";
    }
  }
  return "no such item";
}

void SendFlood(PtyPeer& peer, FloodPace pace, FloodLimit limit, FloodProgress& progress) {
  const Clock::time_point start = Clock::now();
  Clock::time_point due = start;
  const auto more = [&](std::uint64_t number) {
    return !progress.stop.load() && !peer.PcGone() && (limit.items == 0 || number < limit.items) &&
           (limit.duration.count() == 0 || Clock::now() - start < limit.duration);
  };
  std::uint64_t number = 0;
  while (more(number)) {
    std::string items;
    const std::uint64_t batch = pace == FloodPace::kLineRate ? 1 : kBatch;
    const std::uint64_t batchEnd = number + batch;
    for (; number < batchEnd && more(number); ++number) {
      items += FloodItem(number);
    }
    // Counted before they are written, so that the reader never finds more than were counted.
    progress.sent.store(number);
    if (pace == FloodPace::kLineRate) {
      peer.SendPaced(items, due, kCharacterTimeAt9600);
      due += kCharacterTimeAt9600 * static_cast<long>(items.size());
    } else {
      peer.Send(items);
    }
    progress.characters += items.size();
  }
  progress.sending.store(false);
}

FloodOutcome RunFlood(HeadlessTillview& tillview, PtyPeer& peer, FloodPace pace, FloodLimit limit) {
  FloodProgress progress;
  std::atomic<bool>& sending = progress.sending;
  std::atomic<std::uint64_t>& sent = progress.sent;
  const Clock::time_point start = Clock::now();
  // The end of the flood wakes a sleeping engine, as an event would.
  std::thread registerSide([&] {
    SendFlood(peer, pace, limit, progress);
    tillview.Wake();
  });
  const std::optional<std::chrono::milliseconds> longestSleep = tillview.longestSleep;
  tillview.longestSleep = kLongestSleepDuringAFlood;

  FloodOutcome outcome;
  Clock::time_point lastItemAt = Clock::now();
  tillview.onPump = [&] {
    if (!sending.load() &&
        (outcome.handled == sent.load() || Clock::now() - lastItemAt > kSilence)) {
      throw SilentRegister{};
    }
  };
  const double cpuAtStart = ThreadCpuSeconds();
  try {
    while (sending.load() || outcome.handled < sent.load()) {
      const ReceivedItem handled = tillview.RunPass();
      lastItemAt = Clock::now();
      outcome.firstFault = CheckFloodPass(tillview, handled, outcome.handled);
      if (!outcome.firstFault.empty()) {
        outcome.firstFault = "item " + std::to_string(outcome.handled) + ": " + outcome.firstFault;
        break;
      }
      ++outcome.handled;
    }
  } catch (const SilentRegister&) {
  }
  if (outcome.firstFault.empty() && outcome.handled < sent.load()) {
    outcome.firstFault = "the register fell silent with item " + std::to_string(outcome.handled) +
                         " of " + std::to_string(sent.load()) + " still to be handled";
  }
  outcome.engineCpuSeconds = ThreadCpuSeconds() - cpuAtStart;
  outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!outcome.firstFault.empty()) {
    // The register's thread stops soon; what it still sends is taken, so that it never waits
    // for room on the line.
    progress.stop.store(true);
    tillview.onPump = [&] {
      if (!sending.load()) {
        throw SilentRegister{};
      }
    };
    try {
      for (;;) {
        tillview.RunPass();
      }
    } catch (const SilentRegister&) {
    }
  }
  tillview.onPump = nullptr;
  tillview.longestSleep = longestSleep;
  registerSide.join();
  outcome.sent = sent.load();
  outcome.characters = progress.characters.load();
  return outcome;
}

}  // namespace tillview::harness
