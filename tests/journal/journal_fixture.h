#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal_reader.h"
#include "journal/journal_schema.h"
#include "journal/shop_journal.h"
#include "journal/sqlite_store.h"

namespace tillview::testing {

// Names each case of a table after its `name`.
struct CaseName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

// The shop's days are those of its own time zone; these tests use Rome's, with its summer time.
class RomeTime : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* zone = getenv("TZ");
    savedZone_ = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
    setenv("TZ", "Europe/Rome", 1);
    tzset();
  }
  void TearDown() override {
    if (savedZone_) {
      setenv("TZ", savedZone_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> savedZone_;
};

// 2025-05-12 08:15:03 UTC, a Monday.
inline constexpr journal::UtcMillis kMonday0815 = 1747037703000;

// A ShopJournal on the real SQLite file `folder`/journal.sqlite, with a clock the test moves and
// the words and log lines it tells kept for the test to read.
struct JournalUnderTest {
  explicit JournalUnderTest(std::filesystem::path shopFolder,
                            journal::ShopJournal::Settings settings = {},
                            std::int64_t logLimit = journal::SqliteJournalStore::kLogLimit)
      : folder(std::move(shopFolder)), logLimit_(logLimit) {
    Reopen(settings);
  }

  // A new program on the same journal, as after a restart.
  void Reopen(journal::ShopJournal::Settings settings = {}) {
    journal.reset();
    journal = std::make_unique<journal::ShopJournal>(
        std::make_unique<journal::SqliteJournalStore>(File(), logLimit_), [this] { return now; },
        [this](const std::string& words) { told.push_back(words); }, log, settings);
  }
  void Close() { journal.reset(); }

  std::filesystem::path File() const { return folder / journal::kJournalFileName; }

  void Line(char type, std::string_view text, AmountUse use = AmountUse::kNone,
            std::int32_t amount = 0, std::optional<std::int16_t> department = std::nullopt,
            std::int32_t saleTotal = 0, std::int32_t change = 0) {
    journal->TakePrintLine({type, text, use, amount, department, saleTotal, change});
    now += 30;
  }
  // A line with all the journal keeps of it: what it was printed for, the payment key, the
  // demonstration.
  void Record(const PrintLineRecord& line) {
    journal->TakePrintLine(line);
    now += 30;
  }
  void Traffic(TrafficDirection direction, std::string_view text) {
    journal->TakeTraffic(direction, text);
    now += 30;
  }

  // Every print line in the journal, read on a connection of its own.
  std::vector<journal::LineRow> Lines() const {
    journal::JournalReader reader;
    std::string problem;
    std::vector<journal::LineRow> lines;
    if (reader.Open(File(), problem)) {
      reader.ForEachLine(0, kMonday0815 * 2,
                         [&](const journal::LineRow& line) { lines.push_back(line); });
    }
    return lines;
  }
  std::vector<std::string> LineTexts() const {
    std::vector<std::string> texts;
    for (const journal::LineRow& line : Lines()) {
      texts.push_back(line.text);
    }
    return texts;
  }

  std::filesystem::path folder;
  journal::UtcMillis now = kMonday0815;
  std::ostringstream log;
  std::vector<std::string> told;
  std::unique_ptr<journal::ShopJournal> journal;

 private:
  std::int64_t logLimit_;
};

}  // namespace tillview::testing
