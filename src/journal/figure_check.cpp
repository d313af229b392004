#include "journal/figure_check.h"

#include <map>
#include <optional>
#include <set>

#include "journal/day_figures.h"
#include "journal/journal_schema.h"
#include "journal/stored_rows.h"
#include "words/own_words.h"

namespace tillview::journal {
namespace {

// A receipt's lines in the order of their numbers, with each line's type as it is kept.
const std::string kLinesOfReceipts = "SELECT " + LineColumnList() +
                                     ", NULL, NULL, type FROM line WHERE receipt IS NOT NULL "
                                     "ORDER BY receipt, seq";
constexpr int kKeptType = 14;

// A receipt counted again from its lines, as ShopJournal::Number counts it as they come.
struct CountedReceipt {
  ReceiptRow figures;
  bool nothingDue = false;  // a line of its payment left nothing due: a sale paid
  std::vector<LineRow> linesOfTheFigures;

  void Take(const LineRow& line, std::string_view keptType) {
    if (figures.lastSequence == 0) {
      figures.number = *line.receipt;
      figures.startedAt = line.at;
    }
    figures.endedAt = line.at;
    figures.lastSequence = line.sequence;
    if (line.use == AmountUse::kSale) {
      figures.total += line.amount;
    } else if (line.use == AmountUse::kTender) {
      figures.tendered += line.amount;
    }
    nothingDue = nothingDue || (line.operation == LineOperation::kPayment && line.saleTotal <= 0);
    figures.demonstration = figures.demonstration || line.demonstration;
    // The lines the day figures count, chosen as the figures' own query chooses them.
    if (line.use == AmountUse::kSale || keptType == std::string_view(&kTenderLetter, 1)) {
      linesOfTheFigures.push_back(line);
    }
  }

  // Whether the receipt kept has the figures its lines give. The change is not kept with the
  // lines: once it was shown, what was tendered is the total and the change, and a journal of
  // the first layout took a receipt whose change was shown for paid.
  bool Matches(const ReceiptRow& kept) const {
    const std::int64_t tendered = kept.change != 0 ? figures.total + kept.change : figures.tendered;
    const bool paid = kept.paid ? nothingDue || kept.change > 0 : !nothingDue;
    return kept.startedAt == figures.startedAt && kept.endedAt == figures.endedAt &&
           kept.total == figures.total && kept.tendered == tendered &&
           kept.lastSequence == figures.lastSequence && paid &&
           kept.demonstration == figures.demonstration;
  }
};

std::string ReceiptDiffers(std::int64_t number) {
  return FillIn(OwnWords("journal", "receipt %1: figures differ"), {std::to_string(number)});
}

// Each receipt kept against its lines; the sales its lines make paid counted into `book`.
int CheckReceipts(sqlite3* database, std::vector<std::string>& faults, DayFigureBook& book) {
  Statement kept(database, std::string(kReceiptColumns) + "WHERE number = ?1");
  Statement lines(database, kLinesOfReceipts);
  std::set<std::int64_t> counted;
  std::optional<CountedReceipt> receipt;
  const auto finish = [&]() {
    if (!receipt) {
      return;
    }
    const std::int64_t number = receipt->figures.number;
    counted.insert(number);
    kept.Bind(1, number);
    const int code = kept.Step();
    std::optional<ReceiptRow> keptRow;
    if (code == SQLITE_ROW) {
      keptRow = ReceiptRowOf(kept);
    }
    kept.Reset();
    if (!keptRow || !receipt->Matches(*keptRow)) {
      faults.push_back(ReceiptDiffers(number));
    }
    const bool paid = receipt->nothingDue || (keptRow && keptRow->paid && keptRow->change > 0);
    if (paid && !receipt->figures.demonstration) {
      CountSale(receipt->figures, receipt->linesOfTheFigures, 1, book);
    }
    receipt.reset();
  };
  int code = SQLITE_OK;
  while ((code = lines.Step()) == SQLITE_ROW) {
    const LineRow line = LineRowOf(lines);
    if (receipt && receipt->figures.number != *line.receipt) {
      finish();
    }
    if (!receipt) {
      receipt.emplace();
    }
    receipt->Take(line, lines.TextView(kKeptType));
  }
  if (code != SQLITE_DONE) {
    return code;
  }
  finish();
  // Receipts kept without a line of theirs.
  Statement all(database, "SELECT number FROM receipt ORDER BY number");
  while ((code = all.Step()) == SQLITE_ROW) {
    if (!counted.contains(all.Int(0))) {
      faults.push_back(ReceiptDiffers(all.Int(0)));
    }
  }
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// The days whose figures can be compared here: those kept under the bounds this computer's time
// zone gives them. Once any day was kept under other bounds, a day the table does not hold may be
// one the lines fall on only under this zone's, and is left out too.
class ComparableDays {
 public:
  int Read(sqlite3* database) {
    Statement days(database, "SELECT day, starts, ends FROM figure_day");
    int code = SQLITE_OK;
    while ((code = days.Step()) == SQLITE_ROW) {
      const LocalDate date = DateOfDayNumber(days.Int(0));
      const bool same =
          days.Int(1) == StartOfLocalDay(date) && days.Int(2) == StartOfLocalDay(NextDay(date));
      kept_[days.Int(0)] = same;
      otherBounds_ = otherBounds_ || !same;
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
  }
  bool Comparable(std::int64_t day) const {
    const auto found = kept_.find(day);
    return found != kept_.end() ? found->second : !otherBounds_;
  }

 private:
  std::map<std::int64_t, bool> kept_;
  bool otherBounds_ = false;
};

int CheckDays(sqlite3* database, DayFigureBook counted, std::vector<std::string>& faults) {
  ComparableDays days;
  if (const int code = days.Read(database); code != SQLITE_OK) {
    return code;
  }
  std::set<std::int64_t> differing;
  const auto compare = [&](const DayFigureKey& key, const Figure& kept, const Figure& lines) {
    if (kept != lines && days.Comparable(key.saleDay) && days.Comparable(key.lineDay)) {
      differing.insert(key.saleDay);
    }
  };
  Statement figures(database,
                    "SELECT sale_day, line_day, kind, key, count, amount FROM day_figure");
  int code = SQLITE_OK;
  while ((code = figures.Step()) == SQLITE_ROW) {
    const DayFigureKey key{figures.Int(0), figures.Int(1), static_cast<FigureKind>(figures.Int(2)),
                           figures.Int(3)};
    const auto found = counted.find(key);
    const Figure lines = found != counted.end() ? found->second : Figure{};
    compare(key, {figures.Int(4), figures.Int(5)}, lines);
    if (found != counted.end()) {
      counted.erase(found);
    }
  }
  if (code != SQLITE_DONE) {
    return code;
  }
  for (const auto& [key, lines] : counted) {
    compare(key, {}, lines);
  }
  for (const std::int64_t day : differing) {
    faults.push_back(FillIn(OwnWords("journal", "day %1: figures differ"),
                            {FormatLocalDate(DateOfDayNumber(day))}));
  }
  return SQLITE_OK;
}

}  // namespace

int CheckFiguresAgainstLines(sqlite3* database, std::vector<std::string>& faults) {
  DayFigureBook counted;
  const int code = CheckReceipts(database, faults, counted);
  return code != SQLITE_OK ? code : CheckDays(database, std::move(counted), faults);
}

}  // namespace tillview::journal
