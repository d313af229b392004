#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal_entry.h"
#include "journal/journal_source.h"
#include "journal/sqlite_connection.h"

namespace tillview::journal {

// An item the register sent, as it came: a print line with its type letter, digits, a key token
// or a message.
struct RegisterItem {
  std::int64_t sequence = 0;
  UtcMillis at = 0;
  std::string text;
};

// The words of a search as a query of the index of texts: each run of three or more characters
// below 128 a phrase of its own, all of them wanted. Nothing when there is no such run: the index
// cannot help.
std::optional<std::string> TrigramQueryOf(std::string_view typed);

// Reads this till's journal file for the journal window, the export and the replay, on its own
// read-only connection beside the program's writing one.
class JournalReader : public JournalSource {
 public:
  // False, with the reason, when the journal is missing or cannot be read.
  bool Open(const std::filesystem::path& file, std::string& problem);
  bool IsOpen() const { return connection_.IsOpen(); }

  // One till's journal: there is no other to choose.
  std::vector<std::string> Tills() override { return {}; }
  void ChooseTill(std::string /*till*/) override {}

  std::vector<ReceiptRow> ReceiptsOf(LocalDate day) override;
  // The receipts begun from `from` up to `to`, in the order they began.
  std::vector<ReceiptRow> ReceiptsBetween(UtcMillis from, UtcMillis to);
  std::vector<LineRow> LinesOf(const std::string& till, std::int64_t receipt) override;
  // The lines without the chain's hashes, which VerifyChain reads itself.
  void ForEachLine(UtcMillis from, UtcMillis to,
                   const std::function<void(const LineRow&)>& take) override;
  // The tender lines that name their payment key, of a receipt: a few of the lines, chosen by
  // SQLite.
  void ForEachPaymentLine(UtcMillis from, UtcMillis to,
                          const std::function<void(const LineRow&)>& take);
  // Half the lines of a year, chosen by SQLite, which is quicker at it.
  void ForEachLineOfTheFigures(UtcMillis from, UtcMillis to,
                               const std::function<void(const LineRow&)>& take) override;
  std::optional<KeptFigures> KeptFiguresOf(LocalDate from, LocalDate to) override;
  std::vector<LineRow> Search(std::string_view typed, std::size_t most) override;
  DaySummary SummaryOf(LocalDate day) override;
  std::optional<LocalDate> DayWithLinesBefore(LocalDate day) override;
  std::optional<LocalDate> DayWithLinesAfter(LocalDate day) override;
  std::optional<LocalDate> FirstDay() override;
  std::optional<LocalDate> LastDay() override;
  // The last row's sequence number, which rises whenever a row is added.
  std::int64_t ChangeMark() override { return LastSequence(); }
  std::int64_t LastSequence();
  ChainCheck VerifyChain() override;
  std::string Problem() const override;
  // sqlite3_interrupt: the statement under way ends with SQLITE_INTERRUPT.
  void Interrupt() override;

  // What the register sent from `from` up to `to`, in the order it came.
  std::vector<RegisterItem> RegisterSide(UtcMillis from, UtcMillis to);

 private:
  std::optional<LocalDate> DayOfQuery(std::string_view sql, UtcMillis bound);
  void ForEachLineWhere(UtcMillis from, UtcMillis to, std::string_view condition,
                        const std::function<void(const LineRow&)>& take);
  std::vector<LineRow> IndexedTextSearch(const std::string& trigrams, std::string_view typed,
                                         std::size_t most);
  std::vector<LineRow> ScannedTextSearch(std::string_view typed, std::size_t most);
  bool Row(Statement& query);

  Connection connection_;
  std::filesystem::path file_;
  std::string problem_;  // the first read that failed; a reader of a damaged file stays failed
};

}  // namespace tillview::journal
