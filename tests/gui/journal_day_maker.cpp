// Fills a shop folder's journal with a day of sales as Tillview keeps them: keys clicked on the
// panel go through the engine to the simulated register, whose print lines come back through the
// engine into the journal. Only the journal's clock is set, to the moment of each key today, so
// that the day spreads over the shop's opening hours.
//
//   journal_day_maker SHOP_FOLDER
#include <algorithm>
#include <cstdio>
#include <deque>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include "core/engine.h"
#include "core/main_loop.h"
#include "core/panel_events.h"
#include "fake_host.h"
#include "journal/journal_schema.h"
#include "journal/shop_journal.h"
#include "journal/sqlite_store.h"
#include "link/link.h"
#include "mirror_for_test.h"
#include "regilink.h"
#include "sim/register_model.h"
#include "state/register_link.h"

namespace tillview::testing {
namespace {

using journal::UtcMillis;

// The simulated register in the engine's place of the library: keys written go to it, its items
// come back one a read, and a wait with keys waiting ends at once, as the library does.
class RegisterInProcess : public RegisterLink {
 public:
  bool HasItems() const { return !items_.empty(); }

  std::int32_t Open(char* /*port*/, std::int32_t* handle, std::int32_t /*speed*/) override {
    *handle = 1;
    return 0;
  }
  std::int32_t Close(std::int32_t /*handle*/) override { return 0; }
  std::int32_t Read(std::int32_t* mode, std::int32_t* /*handle*/, std::int32_t* length,
                    char* buffer) override {
    for (std::string& item : model_.TakeOutput()) {
      items_.push_back(std::move(item));
    }
    if (!items_.empty()) {
      const std::string item = items_.front().substr(0, 100);
      items_.pop_front();
      std::copy(item.begin(), item.end(), buffer);
      *length = static_cast<std::int32_t>(item.size());
      *mode = REGILINK_WAIT_OVER;
    } else if (*mode == REGILINK_MODE_KEYS_WAITING) {
      *length = 0;
      *mode = REGILINK_WAIT_OVER;
    }
    return 0;
  }
  std::int32_t Write(std::int32_t* status, std::int32_t* /*handle*/, std::int32_t length,
                     char* buffer) override {
    *status = 0;
    model_.TakeKeysFromPc(std::string_view(buffer, static_cast<std::size_t>(length)));
    for (std::string& item : model_.TakeOutput()) {
      items_.push_back(std::move(item));
    }
    return 0;
  }

 private:
  sim::RegisterModel model_;
  std::deque<std::string> items_;
};

class DayMaker {
 public:
  explicit DayMaker(const std::filesystem::path& shop)
      : engine_(register_, host_, shop),
        journal_(
            std::make_unique<journal::SqliteJournalStore>(shop / journal::kJournalFileName),
            [this] { return now_; }, nullptr, std::cerr) {
    engine_.UseJournal(&journal_);
    host_.onPump = [this] {
      if (!clicks_.empty()) {
        StrikePanelKey(engine_, clicks_);
        clicks_.clear();
      }
    };
    StartUp(engine_);
    OpenLink(engine_);
  }

  // Keys clicked one by one from `minute` of the day, and what the register prints for them.
  void Sell(int minute, const std::string& keys) {
    now_ = journal::StartOfLocalDay(journal::LocalDateOf(journal::NowUtcMillis())) +
           UtcMillis{minute} * 60'000;
    for (const char key : keys) {
      clicks_ = std::string(1, key);
      while (!clicks_.empty() || register_.HasItems() ||
             !MirrorForTest::State(engine_.mirror).UntakenText().empty() ||
             MirrorForTest::State(engine_.mirror).KeyQueue.SendNow()) {
        now_ += 300;
        RunPass(engine_);
      }
    }
  }

 private:
  RegisterInProcess register_;
  FakeHost host_;
  Engine engine_;
  UtcMillis now_ = 0;
  journal::ShopJournal journal_;
  std::string clicks_;
};

// A day of the demo shop: departments, articles from its file, quantities, a discount, tenders.
int MakeDay(const std::filesystem::path& shop) {
  DayMaker day(shop);
  std::mt19937 random(20250512);
  const char* sales[] = {"1500P2001I", "2002I2009I", "3*2008IX",   "2200Q5000X",
                         "2006I2005I", "800W1500V",  "2003I2004I", "4900T1200R",
                         "2010I10%-",  "2*2012I",    "650S3100U",  "2007I2001I"};
  int minute = 8 * 60 + 5;
  for (int sale = 0; sale < 46; ++sale) {
    // Busier at mid-morning and in the early evening.
    const int hour = minute / 60;
    const int pause = hour == 10 || hour == 11 || hour == 17 || hour == 18 ? 6 : 14;
    minute += pause + static_cast<int>(random() % 7);
    std::string keys = sales[random() % std::size(sales)];
    if (keys.back() != 'X') {
      keys += random() % 3 == 0 ? "20000X" : "X";
    }
    day.Sell(minute, keys);
  }
  std::printf("journal_day_maker: 46 sales in %s\n", (shop / journal::kJournalFileName).c_str());
  return 0;
}

}  // namespace
}  // namespace tillview::testing

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: journal_day_maker SHOP_FOLDER\n");
    return 2;
  }
  return tillview::testing::MakeDay(argv[1]);
}
