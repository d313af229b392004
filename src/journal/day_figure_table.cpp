#include "journal/day_figure_table.h"

#include <string>
#include <unordered_map>

#include "journal/journal_schema.h"
#include "journal/period_report.h"
#include "journal/stored_rows.h"

namespace tillview::journal {
namespace {

// The lines of a sale that its figures count: those that added to it, the tender lines, and the
// adjustment lines the mirror passed over, which mark an adjustment of the subtotal.
std::string LinesOfTheFigures() {
  return " AND (amount_use = '" + std::string(kUseSale) + "' OR type = '" +
         std::string(1, kTenderLetter) + "' OR operation = 'adjustment')";
}

// The bounds of a day, to be the same whenever figures are added to it: a day written under two
// time zones (or two sets of its rules) is marked, and reports of it are read from the lines.
constexpr const char* kKeepDay =
    "INSERT INTO figure_day (day, starts, ends) VALUES (?1, ?2, ?3) ON CONFLICT (day) DO UPDATE "
    "SET starts = -1 WHERE starts <> excluded.starts OR ends <> excluded.ends";

int StepOnce(Statement& statement) {
  const int code = statement.Step();
  statement.Reset();
  return code;
}

}  // namespace

int DayFigureKeeper::Prepare(sqlite3* database) {
  receipt_ = Statement(database, std::string(kReceiptColumns) + "WHERE number = ?1");
  lines_ = Statement(database, std::string(kLineColumnsWithoutHashes) + "WHERE receipt = ?1" +
                                   LinesOfTheFigures() + " ORDER BY seq");
  addFigure_ = Statement(
      database,
      "INSERT INTO day_figure (sale_day, line_day, kind, key, count, amount) VALUES (?1, ?2, ?3, "
      "?4, ?5, ?6) ON CONFLICT (sale_day, line_day, kind, key) DO UPDATE SET count = count + "
      "excluded.count, amount = amount + excluded.amount");
  keepDay_ = Statement(database, kKeepDay);
  for (const Statement* statement : {&receipt_, &lines_, &addFigure_, &keepDay_}) {
    if (statement->PrepareCode() != SQLITE_OK) {
      return statement->PrepareCode();
    }
  }
  return SQLITE_OK;
}

void DayFigureKeeper::Clear() {
  receipt_ = Statement();
  lines_ = Statement();
  addFigure_ = Statement();
  keepDay_ = Statement();
}

int DayFigureKeeper::CountSale(std::int64_t receipt, int sign, DayFigureBook& book) {
  receipt_.Bind(1, receipt);
  int code = receipt_.Step();
  if (code != SQLITE_ROW) {
    receipt_.Reset();
    return code == SQLITE_DONE ? SQLITE_OK : code;  // not written yet
  }
  const ReceiptRow sale = ReceiptRowOf(receipt_);
  receipt_.Reset();
  if (!sale.paid || sale.demonstration) {
    return SQLITE_OK;
  }
  std::vector<LineRow> lines;
  lines_.Bind(1, receipt);
  while ((code = lines_.Step()) == SQLITE_ROW) {
    lines.push_back(LineRowOf(lines_));
  }
  lines_.Reset();
  if (code != SQLITE_DONE) {
    return code;
  }
  journal::CountSale(sale, lines, sign, book);
  return SQLITE_OK;
}

int DayFigureKeeper::Write(const DayFigureBook& book) {
  std::int64_t lastDay = 0;
  for (const auto& [key, figure] : book) {
    if (figure == Figure{}) {
      continue;  // taken away and added again as it was
    }
    addFigure_.Bind(1, key.saleDay);
    addFigure_.Bind(2, key.lineDay);
    addFigure_.Bind(3, static_cast<std::int64_t>(key.kind));
    addFigure_.Bind(4, key.key);
    addFigure_.Bind(5, figure.count);
    addFigure_.Bind(6, figure.amount);
    int code = StepOnce(addFigure_);
    for (const std::int64_t day : {key.saleDay, key.lineDay}) {
      if (code != SQLITE_DONE || day == lastDay) {
        continue;
      }
      const LocalDate date = DateOfDayNumber(day);
      keepDay_.Bind(1, day);
      keepDay_.Bind(2, StartOfLocalDay(date));
      keepDay_.Bind(3, StartOfLocalDay(NextDay(date)));
      code = StepOnce(keepDay_);
      lastDay = day;
    }
    if (code != SQLITE_DONE) {
      return code;
    }
  }
  return SQLITE_DONE;
}

int CountEverySale(sqlite3* database) {
  std::unordered_map<std::int64_t, ReceiptRow> sales;
  Statement receipts(database,
                     std::string(kReceiptColumns) + "WHERE paid = 1 AND demonstration = 0");
  int code = SQLITE_OK;
  while ((code = receipts.Step()) == SQLITE_ROW) {
    ReceiptRow sale = ReceiptRowOf(receipts);
    sales.emplace(sale.number, std::move(sale));
  }
  if (code != SQLITE_DONE) {
    return code;
  }
  // Read by the index of receipts, each sale's lines together.
  Statement lines(database, std::string(kLineColumnsWithoutHashes) + "WHERE receipt IS NOT NULL" +
                                LinesOfTheFigures() + " ORDER BY receipt, seq");
  DayFigureBook book;
  std::vector<LineRow> ofSale;
  const auto countSale = [&] {
    if (!ofSale.empty()) {
      if (const auto sale = sales.find(*ofSale.front().receipt); sale != sales.end()) {
        CountSale(sale->second, ofSale, 1, book);
        sales.erase(sale);
      }
    }
    ofSale.clear();
  };
  while ((code = lines.Step()) == SQLITE_ROW) {
    LineRow line = LineRowOf(lines);
    if (!ofSale.empty() && ofSale.front().receipt != line.receipt) {
      countSale();
    }
    ofSale.push_back(std::move(line));
  }
  if (code != SQLITE_DONE) {
    return code;
  }
  countSale();
  for (const auto& [number, sale] : sales) {
    CountSale(sale, {}, 1, book);  // a sale without lines that count: its payments alone
  }
  DayFigureKeeper keeper;
  code = keeper.Prepare(database);
  return code == SQLITE_OK ? keeper.Write(book) : code;
}

std::optional<std::vector<KeptFigure>> ReadKeptFigures(sqlite3* database, LocalDate from,
                                                       LocalDate to, int& code) {
  // A moment of the period kept under other bounds is on a day near it: a zone's offset from UTC
  // is less than two days.
  constexpr int kNear = 2;
  Statement days(database, "SELECT day, starts, ends FROM figure_day WHERE day BETWEEN ?1 AND ?2");
  days.Bind(1, DayNumber(DaysAfter(from, -kNear)));
  days.Bind(2, DayNumber(DaysAfter(to, kNear)));
  while ((code = days.Step()) == SQLITE_ROW) {
    const LocalDate date = DateOfDayNumber(days.Int(0));
    if (days.Int(1) != StartOfLocalDay(date) || days.Int(2) != StartOfLocalDay(NextDay(date))) {
      code = SQLITE_OK;
      return std::nullopt;
    }
  }
  if (code != SQLITE_DONE) {
    return std::nullopt;
  }
  std::vector<KeptFigure> figures;
  Statement sums(database,
                 "SELECT kind, key, sum(count), sum(amount) FROM day_figure WHERE sale_day "
                 "BETWEEN ?1 AND ?2 AND line_day BETWEEN ?1 AND ?2 GROUP BY kind, key");
  sums.Bind(1, DayNumber(from));
  sums.Bind(2, DayNumber(to));
  while ((code = sums.Step()) == SQLITE_ROW) {
    const Figure figure{sums.Int(2), sums.Int(3)};
    if (!figure.IsZero()) {  // lines taken away as often as they were added
      figures.push_back({static_cast<FigureKind>(sums.Int(0)), sums.Int(1), figure, ""});
    }
  }
  if (code != SQLITE_DONE) {
    return std::nullopt;
  }
  code = SQLITE_OK;
  return figures;
}

}  // namespace tillview::journal
