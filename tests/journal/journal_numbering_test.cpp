// A journal begun afresh after a damaged one never gives a number twice: its rows and receipts go
// on after the highest the damaged journals kept beside it still show, however much of them can
// be read, through a second damage and a start that wrote nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "journal/daily_copies.h"
#include "journal/sqlite_connection.h"
#include "journal_fixture.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

using ::testing::HasSubstr;

constexpr std::uintmax_t kPage = 4096;

// Rows of the journal `file` that can still be read, and its receipts' numbers.
struct Numbers {
  std::set<std::int64_t> rows;
  std::set<std::int64_t> receipts;
};

Numbers ReadableNumbers(const std::filesystem::path& file) {
  Numbers numbers;
  journal::Connection connection;
  if (connection.Open(file, SQLITE_OPEN_READONLY) != SQLITE_OK) {
    return numbers;
  }
  for (const char* query : {"SELECT seq FROM line", "SELECT seq FROM traffic"}) {
    journal::Statement rows(connection.Handle(), query);
    while (rows.Step() == SQLITE_ROW) {
      numbers.rows.insert(rows.Int(0));
    }
  }
  journal::Statement receipts(connection.Handle(), "SELECT number FROM receipt");
  while (receipts.Step() == SQLITE_ROW) {
    numbers.receipts.insert(receipts.Int(0));
  }
  return numbers;
}

// Sales of a header, an item line with a long text and a tender line, and their key traffic:
// enough of them fill many pages.
void Sell(JournalUnderTest& till, int receipts, const std::string& mark) {
  for (int receipt = 0; receipt < receipts; ++receipt) {
    till.Line('h', "TILLVIEW SHOP " + mark);
    till.Traffic(TrafficDirection::kFromRegister, "1500P");
    till.Line('b', mark + " ITEM " + std::to_string(receipt) + std::string(120, '.'),
              AmountUse::kSale, 1500, 1, 1500);
    till.Line('d', "CASH          1.500", AmountUse::kTender, 1500, std::nullopt, 0);
  }
}

// The root page of the lines' table is overwritten with garbage: not one line can be read, and
// the numbers are found in the receipts' and the traffic's tables.
void OverwriteTheLinesRoot(const std::filesystem::path& file) {
  std::int64_t root = 0;
  {
    journal::Connection connection;
    connection.Open(file, SQLITE_OPEN_READONLY);
    root =
        connection.QueryInt("SELECT rootpage FROM sqlite_schema WHERE name = 'line'").value_or(0);
  }
  ASSERT_GT(root, 1);
  std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
  bytes.seekp(static_cast<std::streamoff>((static_cast<std::uintmax_t>(root) - 1) * kPage));
  bytes << std::string(kPage, '\x5A');
}

// The page of the newest lines is overwritten with garbage, the file's length unchanged. (It is
// not always the file's last page: the index of texts frees pages as it merges its parts, and a
// free page at the end is no damage, since nothing reads it before writing it anew.)
void OverwriteTheNewestLines(const std::filesystem::path& file) {
  std::int64_t page = 0;
  {
    journal::Connection connection;
    connection.Open(file, SQLITE_OPEN_READONLY);
    // dbstat's path of a page sorts as the pages do within the table's tree.
    page = connection
               .QueryInt(
                   "SELECT pageno FROM dbstat WHERE name = 'line' AND pagetype = 'leaf' "
                   "ORDER BY path DESC LIMIT 1")
               .value_or(0);
  }
  ASSERT_GT(page, 1);
  std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
  bytes.seekp(static_cast<std::streamoff>((static_cast<std::uintmax_t>(page) - 1) * kPage));
  bytes << std::string(kPage, '\x5A');
}

struct DamageCase {
  const char* name;
  void (*damage)(const std::filesystem::path& file);
};

class DamagedJournal : public RomeTime, public ::testing::WithParamInterface<DamageCase> {
 protected:
  // The kept journals' files.
  std::vector<std::filesystem::path> Kept() const {
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(shop_.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("journal-damaged-") && name.ends_with(".sqlite")) {
        kept.push_back(entry.path());
      }
    }
    return kept;
  }
  // Writes a journal, closes it and damages it; gives the numbers it had given.
  Numbers WriteAndDamage(JournalUnderTest& till, const std::string& mark) {
    Sell(till, 60, mark);
    till.Close();
    const Numbers given = ReadableNumbers(till.File());
    GetParam().damage(till.File());
    return given;
  }

  ShopFolder shop_;
};

// Words of the panel for a journal that goes on after `given`.
std::string GoesOnAfter(const Numbers& given) {
  return "numbering goes on from row " + std::to_string(*given.rows.rbegin() + 1) + ", receipt " +
         std::to_string(*given.receipts.rbegin() + 1) + ".";
}

TEST_P(DamagedJournal, TheNewJournalGoesOnAfterTheNumbersTheKeptOneStillShows) {
  JournalUnderTest till(shop_.Path());
  const Numbers given = WriteAndDamage(till, "FIRST");

  till.Reopen();
  ASSERT_EQ(Kept().size(), 1U);
  ASSERT_EQ(till.told.size(), 1U) << till.log.str();
  EXPECT_THAT(till.told[0], HasSubstr(GoesOnAfter(given)));
  EXPECT_THAT(till.log.str(), HasSubstr(GoesOnAfter(given)));
  Sell(till, 2, "SECOND");

  const Numbers fresh = ReadableNumbers(till.File());
  ASSERT_FALSE(fresh.rows.empty());
  EXPECT_EQ(*fresh.rows.begin(), *given.rows.rbegin() + 1) << "a row number given twice";
  EXPECT_EQ(*fresh.receipts.begin(), *given.receipts.rbegin() + 1) << "a receipt given twice";
  EXPECT_EQ(till.journal->Waiting(), 0U);
}

// A second damage keeps a second journal aside, and a start that wrote nothing before it ended
// leaves an empty journal: the numbers go on after both kept journals all the same.
TEST_P(DamagedJournal, NumbersGoOnThroughASecondDamageAndAStartThatWroteNothing) {
  JournalUnderTest till(shop_.Path());
  WriteAndDamage(till, "FIRST");
  till.Reopen();
  till.now += 60'000;
  const Numbers second = WriteAndDamage(till, "SECOND");
  till.Reopen();
  till.Close();  // ended before the register printed anything
  till.Reopen();

  ASSERT_EQ(Kept().size(), 2U);
  Sell(till, 1, "THIRD");
  const Numbers fresh = ReadableNumbers(till.File());
  ASSERT_FALSE(fresh.rows.empty());
  EXPECT_EQ(*fresh.rows.begin(), *second.rows.rbegin() + 1);
  EXPECT_EQ(*fresh.receipts.begin(), *second.receipts.rbegin() + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedJournal,
    ::testing::Values(DamageCase{"LinesRootOverwritten", OverwriteTheLinesRoot},
                      DamageCase{"NewestLinesOverwritten", OverwriteTheNewestLines}),
    CaseName());

// A journal brought back from a backup, or removed, while the journal server is away: the till
// goes on after the numbers it kept apart from the journal (the mark beside the recovery file, or
// the newest daily copy), never giving one twice, and says what it did.
struct KeptApartCase {
  const char* name;
  bool mark;      // else a daily copy
  bool restored;  // else the journal was removed
};

class NumbersKeptApart : public RomeTime, public ::testing::WithParamInterface<KeptApartCase> {
 protected:
  journal::ShopJournal::Settings Writing() const {
    journal::ShopJournal::Settings settings;
    if (GetParam().mark) {
      settings.numberingMark = shop_.Path() / "state" / "journal.sqlite.numbers";
    } else {
      settings.numbersInCopies = [stick = shop_.Path() / "stick"] {
        return journal::NumbersInDailyCopies(stick);
      };
    }
    return settings;
  }
  bool KeptBehind() const {
    for (const auto& entry : std::filesystem::directory_iterator(shop_.Path())) {
      if (entry.path().filename().string().starts_with("journal-behind-")) {
        return true;
      }
    }
    return false;
  }

  ShopFolder shop_;
};

TEST_P(NumbersKeptApart, AJournalBehindThemGoesOnAfterThem) {
  const KeptApartCase& path = GetParam();
  JournalUnderTest till(shop_.Path(), Writing());
  Sell(till, 2, "FIRST");
  till.Close();
  const std::filesystem::path backup = shop_.Path() / "backup.sqlite";
  std::filesystem::copy_file(till.File(), backup);
  till.Reopen(Writing());
  Sell(till, 3, "SECOND");
  till.Close();
  const Numbers given = ReadableNumbers(till.File());
  ASSERT_EQ(*given.rows.rbegin(), 20);
  std::filesystem::create_directories(shop_.Path() / "stick");
  ASSERT_EQ(journal::MakeDailyCopy(till.File(), shop_.Path() / "stick",
                                   journal::LocalDateOf(till.now), 7),
            "");

  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::filesystem::remove(till.File().string() + suffix);
  }
  if (path.restored) {
    std::filesystem::copy_file(backup, till.File());
  }
  till.now += 60'000;
  till.Reopen(Writing());
  Sell(till, 1, "THIRD");

  const Numbers fresh = ReadableNumbers(till.File());
  ASSERT_FALSE(fresh.rows.empty());
  EXPECT_EQ(*fresh.rows.begin(), 21) << "a row number given twice";
  EXPECT_EQ(*fresh.receipts.begin(), 6) << "a receipt given twice";
  ASSERT_EQ(till.told.size(), 1U) << till.log.str();
  EXPECT_THAT(till.told[0], HasSubstr("up to row 20, receipt 5, as kept apart from the journal"));
  EXPECT_THAT(till.told[0], HasSubstr("numbering goes on from row 21, receipt 6."));
  EXPECT_THAT(till.log.str(), HasSubstr("numbering goes on from row 21, receipt 6."));
  EXPECT_EQ(KeptBehind(), path.restored) << "the journal brought back is kept, not lost";
  if (path.restored) {
    EXPECT_THAT(till.told[0], HasSubstr("brought back from a backup"));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, NumbersKeptApart,
                         ::testing::Values(KeptApartCase{"RestoredMarkKept", true, true},
                                           KeptApartCase{"RestoredDailyCopy", false, true},
                                           KeptApartCase{"RemovedMarkKept", true, false},
                                           KeptApartCase{"RemovedDailyCopy", false, false}),
                         CaseName());

}  // namespace
}  // namespace tillview::testing
