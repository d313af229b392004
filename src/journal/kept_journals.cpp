#include "journal/kept_journals.h"

#include <set>
#include <string>
#include <string_view>

#include "journal/journal_schema.h"
#include "journal/sqlite_connection.h"

namespace tillview::journal {
namespace {

// The highest value of `column` in `table` that can be read: SQLite finds the highest of a key at
// the right edge of its tree; when a page there is damaged, the table is read from its start until
// the first page that fails.
std::int64_t HighestReadable(Connection& connection, std::string_view table,
                             std::string_view column) {
  const std::string from = std::string(" FROM ") + std::string(table);
  int code = SQLITE_OK;
  const std::optional<std::int64_t> highest =
      connection.QueryInt("SELECT max(" + std::string(column) + ")" + from, &code);
  if (code == SQLITE_OK) {
    return highest.value_or(0);
  }
  Statement every(connection.Handle(), "SELECT " + std::string(column) + from);
  std::int64_t found = 0;
  while (every.Step() == SQLITE_ROW) {
    found = std::max(found, every.Int(0));
  }
  return found;
}

NumbersGiven ReadNumbers(const std::filesystem::path& file) {
  Connection connection;
  if (connection.Open(file, SQLITE_OPEN_READONLY) != SQLITE_OK ||
      connection.QueryInt("PRAGMA application_id").value_or(0) != kApplicationId) {
    return {};
  }
  NumbersGiven numbers;
  // The receipts remember the row that changed each last, and the forwarded mark a row the server
  // has: both name rows whose own pages may be lost.
  for (const auto& [table, column] : {std::pair{"line", "seq"},
                                      {"traffic", "seq"},
                                      {"receipt", "last_seq"},
                                      {"forwarded", "last_seq"}}) {
    numbers.lastSequence =
        std::max(numbers.lastSequence, HighestReadable(connection, table, column));
  }
  numbers.lastReceiptNumber = std::max(HighestReadable(connection, "receipt", "number"),
                                       HighestReadable(connection, "line", "receipt"));
  return numbers;
}

// The kept journals' own files: "journal-damaged-STAMP.sqlite" or "journal-behind-STAMP.sqlite",
// also when only its log was kept.
std::set<std::filesystem::path> KeptFiles(const std::filesystem::path& journalFile) {
  const std::string stem = journalFile.stem().string();
  const std::string extension = journalFile.extension().string();
  std::set<std::filesystem::path> kept;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(journalFile.parent_path(), error)) {
    std::string name = entry.path().filename().string();
    for (const std::string_view suffix : {"-wal", "-shm"}) {
      if (name.ends_with(suffix)) {
        name.resize(name.size() - suffix.size());
      }
    }
    const bool keptAside =
        name.starts_with(stem + std::string(KeptAsideInfix(AsideReason::kDamaged))) ||
        name.starts_with(stem + std::string(KeptAsideInfix(AsideReason::kBehind)));
    if (keptAside && name.ends_with(extension)) {
      kept.insert(journalFile.parent_path() / name);
    }
  }
  return kept;
}

}  // namespace

KeptJournals ReadKeptJournals(const std::filesystem::path& journalFile) {
  KeptJournals kept;
  for (const std::filesystem::path& file : KeptFiles(journalFile)) {
    ++kept.count;
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) {
      kept.numbers = Highest(kept.numbers, ReadNumbers(file));
    }
  }
  return kept;
}

NumbersGiven NumbersInJournalFile(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::is_regular_file(file, error) ? ReadNumbers(file) : NumbersGiven{};
}

}  // namespace tillview::journal
