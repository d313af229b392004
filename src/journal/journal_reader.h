#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/journal.h"
#include "journal/journal_entry.h"
#include "journal/sqlite_connection.h"

namespace tillview::journal {

// A print line as the journal keeps it.
struct LineRow {
  std::int64_t sequence = 0;
  UtcMillis at = 0;
  char typeLetter = 0;
  std::string text;  // code page 1252, as printed
  std::optional<std::int64_t> receipt;
  AmountUse use = AmountUse::kNone;
  std::int64_t amount = 0;  // when `use` is not kNone
  std::optional<std::int64_t> department;
  std::int64_t saleTotal = 0;
};

// What one day sold: the amounts the mirror added to the sales, by department and by hour.
struct DaySummary {
  std::int64_t receipts = 0;
  std::int64_t total = 0;  // of the receipts begun that day
  std::vector<std::pair<std::int64_t, std::int64_t>> byDepartment;  // department, amount
  std::int64_t withoutDepartment = 0;                               // adjustments and corrections
  std::array<std::int64_t, 24> byHour{};                            // local hours
};

// An item the register sent, as it came: a print line with its type letter, digits, a key token
// or a message.
struct RegisterItem {
  std::int64_t sequence = 0;
  UtcMillis at = 0;
  std::string text;
};

// Reads a journal for the journal window, the export and the replay, on its own read-only
// connection beside the program's writing one. Days are those of the local time zone.
class JournalReader {
 public:
  // False, with the reason, when the journal is missing or cannot be read.
  bool Open(const std::filesystem::path& file, std::string& problem);
  bool IsOpen() const { return connection_.IsOpen(); }

  std::vector<ReceiptRow> ReceiptsOf(LocalDate day);
  std::vector<LineRow> LinesOf(std::int64_t receipt);
  // The lines from `from` up to the start of `to`, in order.
  void ForEachLine(UtcMillis from, UtcMillis to, const std::function<void(const LineRow&)>& take);
  // Lines whose text holds `typed` (code page 1252, small and capital letters alike) or, when it
  // reads as an amount ("1.500", "1500", "-250"), whose amount is that; the newest first.
  std::vector<LineRow> Search(std::string_view typed, std::size_t most);
  DaySummary SummaryOf(LocalDate day);

  // The nearest day before or after `day` that has lines, if any.
  std::optional<LocalDate> DayWithLinesBefore(LocalDate day);
  std::optional<LocalDate> DayWithLinesAfter(LocalDate day);
  std::optional<LocalDate> FirstDay();
  std::optional<LocalDate> LastDay();
  // Rises whenever a row is added: the window reads again when it changed.
  std::int64_t LastSequence();

  // What the register sent from `from` up to `to`, in the order it came.
  std::vector<RegisterItem> RegisterSide(UtcMillis from, UtcMillis to);

 private:
  std::optional<LocalDate> DayOfQuery(std::string_view sql, UtcMillis bound);

  Connection connection_;
};

// The amount a search text stands for, when it reads as one: digits with "." between thousands
// and a leading "-"; "," as the register's decimal comma, left out as the register's amounts do.
std::optional<std::int64_t> AmountOfSearch(std::string_view typed);

}  // namespace tillview::journal
