// ecrsim --replay plays a journal's register side back on a pseudo-terminal: what the register
// sent, in order, with its pauses shortened by the speed asked for, and nothing the PC wrote.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "ecrsim_child.h"
#include "headless_tillview.h"
#include "journal_fixture.h"
#include "patience.h"
#include "program_run.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The PC's end of the line, opened raw as the register-interface library opens it.
class PcEnd {
 public:
  explicit PcEnd(const std::string& device) {
    fd_ = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios settings{};
    if (fd_ >= 0 && tcgetattr(fd_, &settings) == 0) {
      cfmakeraw(&settings);
      tcsetattr(fd_, TCSANOW, &settings);
    }
  }
  ~PcEnd() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  PcEnd(const PcEnd&) = delete;
  PcEnd& operator=(const PcEnd&) = delete;

  bool IsOpen() const { return fd_ >= 0; }

  // The next item up to its carriage return and when it was complete (when the read that brought
  // its carriage return came: two items may come in one read); empty after `limit`.
  std::string NextItem(std::chrono::milliseconds limit, Clock::time_point& completeAt) {
    const Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
      const std::size_t end = pending_.find('\r');
      if (end != std::string::npos) {
        std::string item = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        completeAt = readAt_;
        return item;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      pollfd watch{fd_, POLLIN, 0};
      if (left.count() <= 0 || poll(&watch, 1, static_cast<int>(left.count())) <= 0) {
        return {};
      }
      char chunk[256];
      const ssize_t count = read(fd_, chunk, sizeof chunk);
      if (count > 0) {
        pending_.append(chunk, static_cast<std::size_t>(count));
        readAt_ = Clock::now();
      }
    }
  }

 private:
  int fd_ = -1;
  std::string pending_;
  Clock::time_point readAt_;
};

TEST(Replay, PlaysWhatTheRegisterSentInOrderWithItsPauses) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  const auto firstAt = till.now;
  till.Traffic(TrafficDirection::kFromRegister, "1500P");
  till.now += 200;
  till.Line('h', "     TILLVIEW SHOP");
  till.Line('b', "DEPT 1 \xC9          1.500", AmountUse::kSale, 1500, 1, 1500);
  till.Traffic(TrafficDirection::kToRegister, "X");  // the PC's: not played
  till.now += 1600;
  const auto errorAt = till.now;
  till.Traffic(TrafficDirection::kFromRegister, "E03 ");
  till.Close();

  harness::EcrsimChild ecrsim({"--replay", till.File().string(), "--speed", "8"});
  ASSERT_FALSE(ecrsim.Device().empty()) << ecrsim.Log();
  ASSERT_TRUE(ecrsim.LogShows("replaying 4 items", kPatience)) << ecrsim.Log();
  // The replay's clock starts once the PC has opened the line, so never before this.
  const Clock::time_point beforeTheStart = Clock::now();
  PcEnd pc(ecrsim.Device());
  ASSERT_TRUE(pc.IsOpen());

  std::vector<std::string> items;
  std::vector<Clock::time_point> times;
  for (int i = 0; i < 4; ++i) {
    Clock::time_point at;
    items.push_back(pc.NextItem(kPatience, at));
    times.push_back(at);
  }
  EXPECT_EQ(items, (std::vector<std::string>{"1500P", "h     TILLVIEW SHOP",
                                             "bDEPT 1 \xC9          1.500", "E03 "}));
  // At eight times the day's pace the error is played an eighth of its time into the traffic after
  // the replay's start, never sooner. Measured from a moment before that start, so that a reader
  // or a player slowed down by a busy machine can only make the wait look longer.
  const std::chrono::milliseconds errorOffset(static_cast<std::int64_t>(errorAt - firstAt) / 8);
  EXPECT_GE(times[3] - beforeTheStart, errorOffset);
  // 1.66 s between the item and the error: played at eight times its pace, not at its own.
  EXPECT_LT(times[3] - times[2], 1660ms) << "played at the pace it was recorded";
  EXPECT_TRUE(ecrsim.LogShows("ecrsim: replay done", kPatience)) << ecrsim.Log();
}

TEST(Replay, RefusesWhatItCannotPlay) {
  ShopFolder shop;
  shop.Write("journal.sqlite", std::string(4096, '?'));
  std::filesystem::create_directory(shop.Path() / "empty");
  JournalUnderTest empty(shop.Path() / "empty");  // a journal without a line
  struct Case {
    std::vector<std::string> arguments;
    const char* says;
  };
  const std::string journal = (shop.Path() / "journal.sqlite").string();
  const std::vector<Case> cases = {
      {{"--replay", (shop.Path() / "missing.sqlite").string()}, "there is no journal"},
      {{"--replay", journal}, "is not a Tillview journal"},
      {{"--replay", empty.File().string()}, "holds nothing the register sent"},
      {{"--replay", journal, "--speed", "0"}, "the speed is a number above 0"},
      {{"--replay", journal, "--speed", "fast"}, "the speed is a number above 0"},
      {{"--replay", journal, "--day", "12.05.2025"}, "the day is written YYYY-MM-DD"},
      {{"--replay", journal, "--loop"}, "--loop needs a value"},
      {{"--replay"}, "--replay needs a journal"},
  };
  for (const Case& row : cases) {
    const ProgramRun run =
        RunProgram(ProgramBesideThisOne("ecrsim"), row.arguments, EnvironmentWithout({}));
    EXPECT_NE(run.status, 0) << row.says;
    EXPECT_NE(run.errors.find(row.says), std::string::npos) << run.errors;
    EXPECT_EQ(run.out.find("register on"), std::string::npos) << run.out;
  }
}

// What the register sent, as the journal in `folder` kept it.
std::vector<journal::RegisterItem> RegisterSide(const std::filesystem::path& folder) {
  journal::JournalReader reader;
  std::string problem;
  if (!reader.Open(folder / journal::kJournalFileName, problem)) {
    return {};
  }
  return reader.RegisterSide(0, journal::NowUtcMillis() + 86'400'000);
}

// Runs passes until the journal in the tillview's folder holds `items` items from the register;
// false when the register is quiet for kPatience before. Tillview sleeps while the register is
// quiet, so quiet is measured in time, not in event pumps.
bool RunUntilJournalled(harness::HeadlessTillview& tillview, std::size_t items) {
  std::size_t journalled = RegisterSide(tillview.Folder()).size();
  while (journalled < items) {
    const std::size_t before = journalled;
    const bool more = tillview.RunUntil(
        [&] {
          journalled = RegisterSide(tillview.Folder()).size();
          return journalled > before;
        },
        kPatience);
    if (!more) {
      return false;
    }
  }
  return true;
}

// The print lines of a journal with what the mirror took from them, and its receipts, without
// their times and sequence numbers.
std::vector<std::string> Kept(const std::filesystem::path& folder) {
  journal::JournalReader reader;
  std::string problem;
  std::vector<std::string> kept;
  if (!reader.Open(folder / journal::kJournalFileName, problem)) {
    return kept;
  }
  reader.ForEachLine(0, journal::NowUtcMillis() + 86'400'000, [&](const journal::LineRow& line) {
    kept.push_back(std::string(1, line.typeLetter) + line.text + " | receipt " +
                   std::to_string(line.receipt.value_or(0)) + " | " +
                   std::to_string(static_cast<int>(line.use)) + " " + std::to_string(line.amount) +
                   " | dept " + std::to_string(line.department.value_or(-1)) + " | total " +
                   std::to_string(line.saleTotal));
  });
  for (const journal::ReceiptRow& receipt :
       reader.ReceiptsOf(journal::LocalDateOf(journal::NowUtcMillis()))) {
    kept.push_back("receipt " + std::to_string(receipt.number) + ": " +
                   std::to_string(receipt.total) + " " + std::to_string(receipt.tendered) + " " +
                   std::to_string(receipt.change));
  }
  return kept;
}

TEST(Replay, ACapturedSalePlayedIntoAFreshShopGivesTheSameJournal) {
  ShopFolder captured;
  std::filesystem::create_directory(captured.Path() / "till");
  std::filesystem::create_directory(captured.Path() / "replayed");
  const std::filesystem::path till = captured.Path() / "till";
  const std::filesystem::path replayed = captured.Path() / "replayed";
  std::size_t sent = 0;
  {
    harness::EcrsimChild ecrsim;
    ASSERT_FALSE(ecrsim.Device().empty()) << ecrsim.Log();
    harness::HeadlessTillview tillview(ecrsim.Device(), harness::HeadlessShop{{}, till, true});
    ASSERT_TRUE(tillview.LoadProblem().empty() && tillview.Start()) << tillview.LoadProblem();
    for (const char* command : {"key 1500P", "key 3*700R", "key 10%-", "key =", "key 5000X",
                                "error 03", "key 12", "key K", "key 2000Q", "key X"}) {
      ecrsim.Type(command);
    }
    ASSERT_TRUE(ecrsim.LogShows("register -> PC: 2000Q\n", kPatience)) << ecrsim.Log();
    ASSERT_TRUE(
        ecrsim.LogShows("register -> PC: dCASH               2.000\n"
                        "register -> PC: a       THANK YOU\n",
                        kPatience))
        << ecrsim.Log();
    const std::string log = ecrsim.Log();
    for (std::size_t at = log.find("register -> PC: "); at != std::string::npos;
         at = log.find("register -> PC: ", at + 1)) {
      ++sent;
    }
    ASSERT_TRUE(RunUntilJournalled(tillview, sent));
  }
  const std::vector<std::string> original = Kept(till);
  ASSERT_GT(original.size(), 15U);

  harness::EcrsimChild replay(
      {"--replay", (till / journal::kJournalFileName).string(), "--speed", "20"});
  ASSERT_FALSE(replay.Device().empty()) << replay.Log();
  harness::HeadlessTillview tillview(replay.Device(), harness::HeadlessShop{{}, replayed, true});
  ASSERT_TRUE(tillview.LoadProblem().empty() && tillview.Start()) << tillview.LoadProblem();
  ASSERT_TRUE(RunUntilJournalled(tillview, sent)) << replay.Log();
  EXPECT_EQ(Kept(replayed), original);
  std::vector<std::string> originalItems;
  std::vector<std::string> replayedItems;
  for (const journal::RegisterItem& item : RegisterSide(till)) {
    originalItems.push_back(item.text);
  }
  for (const journal::RegisterItem& item : RegisterSide(replayed)) {
    replayedItems.push_back(item.text);
  }
  EXPECT_EQ(replayedItems, originalItems);
}

}  // namespace
}  // namespace tillview::testing
