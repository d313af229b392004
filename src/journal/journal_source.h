#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "journal/journal_entry.h"
#include "journal/kept_figure.h"
#include "state/journal.h"

namespace tillview::journal {

// A print line as the journal keeps it.
struct LineRow {
  std::string till;  // the till that printed it, in a journal of several tills; empty otherwise
  std::int64_t sequence = 0;
  UtcMillis at = 0;
  char typeLetter = 0;
  std::string text;  // code page 1252, as printed
  std::optional<std::int64_t> receipt;
  AmountUse use = AmountUse::kNone;
  std::int64_t amount = 0;  // when `use` is not kNone
  std::optional<std::int64_t> department;
  std::int64_t saleTotal = 0;
  LineOperation operation = LineOperation::kOther;
  PaymentKind payment = PaymentKind::kNone;
  bool demonstration = false;
  // The chain's hashes (journal_chain.h): of the row before and of this one; empty in a row kept
  // before the journal had a chain.
  std::string previousHash;
  std::string hash;
};

// An item of the traffic as the journal keeps it.
struct TrafficRow {
  std::int64_t sequence = 0;
  UtcMillis at = 0;
  bool fromRegister = true;
  std::string text;
  std::string previousHash;  // as a line's
  std::string hash;
};

// What one day sold: the amounts the mirror added to the sales, by department and by hour.
struct DaySummary {
  std::int64_t receipts = 0;
  std::int64_t total = 0;  // of the receipts begun that day
  std::vector<std::pair<std::int64_t, std::int64_t>> byDepartment;  // department, amount
  std::int64_t withoutDepartment = 0;                               // adjustments and corrections
  std::array<std::int64_t, 24> byHour{};                            // local hours
};

// A walk of the journal's chain of hashes (journal_chain.h), as the window shows it.
struct ChainCheck {
  bool walked = false;              // the journal was read to its end
  std::vector<std::string> faults;  // "seq N: changed", ...; after the till's name on a server
  std::string summary;              // the rows and where the chain began, when none
  std::string problem;              // why it was not walked
};

// A journal as the journal window and the export read it: this till's own file, or a server that
// holds the journals of several tills. Days are those of the local time zone. A source that
// cannot be read answers nothing; Problem() then says why.
class JournalSource {
 public:
  virtual ~JournalSource() = default;

  // The tills whose journals it holds, by name, when it holds several; empty for one till's own.
  virtual std::vector<std::string> Tills() = 0;
  // Reads only the rows of `till` from now on; an empty name reads every till's.
  virtual void ChooseTill(std::string till) = 0;

  // The receipts begun on `day`, in the order they began.
  virtual std::vector<ReceiptRow> ReceiptsOf(LocalDate day) = 0;
  // The lines of one receipt, as printed.
  virtual std::vector<LineRow> LinesOf(const std::string& till, std::int64_t receipt) = 0;
  // The lines from `from` up to the start of `to`: each till's in its own order.
  virtual void ForEachLine(UtcMillis from, UtcMillis to,
                           const std::function<void(const LineRow&)>& take) = 0;
  // The lines of that period that a report counts, in the same order: those that added to a sale
  // (AmountUse::kSale), the tender lines and the adjustment lines without an amount (which mark an
  // adjustment of the subtotal). A source may give the others as well.
  virtual void ForEachLineOfTheFigures(UtcMillis from, UtcMillis to,
                                       const std::function<void(const LineRow&)>& take) {
    ForEachLine(from, to, take);
  }
  // The figures of the sales begun from `from` to `to` (both included), as a source that keeps
  // them day by day has them (day_figures.h); nothing from a source that does not, or cannot vouch
  // for them over those days: the report then reads the lines.
  virtual std::optional<KeptFigures> KeptFiguresOf(LocalDate /*from*/, LocalDate /*to*/) {
    return std::nullopt;
  }
  // Lines whose text holds `typed` (code page 1252, small and capital letters alike) or, when it
  // reads as an amount ("1.500", "1500", "-250"), whose amount is that; the newest first.
  virtual std::vector<LineRow> Search(std::string_view typed, std::size_t most) = 0;
  // What `day` sold, over every till chosen.
  virtual DaySummary SummaryOf(LocalDate day) = 0;

  // The nearest day before or after `day` that has lines, if any.
  virtual std::optional<LocalDate> DayWithLinesBefore(LocalDate day) = 0;
  virtual std::optional<LocalDate> DayWithLinesAfter(LocalDate day) = 0;
  virtual std::optional<LocalDate> FirstDay() = 0;
  virtual std::optional<LocalDate> LastDay() = 0;
  // A number that changes whenever lines are added: the window reads again when it changed.
  virtual std::int64_t ChangeMark() = 0;
  // Walks the chain of hashes and the sequence numbers: this till's journal, or each chosen
  // till's on a server.
  virtual ChainCheck VerifyChain() = 0;

  // Why the last question went unanswered; empty when it was answered.
  virtual std::string Problem() const = 0;

  // Ends the wait of the question under way at once; callable from any thread while another
  // asks. Its answer is then cut short, and a server's connection is ended for good: whoever
  // interrupts opens the journal afresh for the next question.
  virtual void Interrupt() = 0;
};

// The amount a search text stands for, when it reads as one: digits with "." between thousands
// and a leading "-"; "," as the register's decimal comma, left out as the register's amounts do.
std::optional<std::int64_t> AmountOfSearch(std::string_view typed);

}  // namespace tillview::journal
