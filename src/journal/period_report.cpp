#include "journal/period_report.h"

#include <algorithm>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "journal/day_figures.h"

namespace tillview::journal {
namespace {

std::chrono::sys_days DaysOf(LocalDate date) {
  return std::chrono::sys_days(std::chrono::year(date.year) /
                               std::chrono::month(static_cast<unsigned>(date.month)) /
                               std::chrono::day(static_cast<unsigned>(date.day)));
}

void TakeReceipt(const ReceiptRow& receipt, PeriodFigures& figures) {
  if (receipt.demonstration) {
    figures.demonstration.Add(receipt.total);
  } else if (receipt.brokenOff) {
    figures.brokenOff.Add(receipt.total);
  } else if (!receipt.paid) {
    figures.open.Add(receipt.total);
    figures.openSales.push_back({receipt.number, receipt.startedAt, receipt.total});
  } else {
    figures.paid.Add(receipt.total);
    figures.byHour[static_cast<std::size_t>(LocalHourOf(receipt.startedAt))].Add(receipt.total);
    figures.byWeekday[static_cast<std::size_t>(WeekdayOf(LocalDateOf(receipt.startedAt)))].Add(
        receipt.total);
    if (receipt.change != 0) {
      figures.change.Add(receipt.change);
    }
  }
}

// The figure of the report a kept figure goes to; none for a receipt's own payments worked out
// apart (kPaidAcrossDays), or a key out of its kind's range.
Figure* FigureOf(PeriodFigures& figures, FigureKind kind, std::int64_t key) {
  switch (kind) {
    case FigureKind::kDepartment:
      return &figures.byDepartment[key];
    case FigureKind::kNegativeItems:
      return &figures.negativeItems;
    case FigureKind::kAdjustments:
      return &figures.adjustments;
    case FigureKind::kCorrections:
      return &figures.corrections;
    case FigureKind::kCash:
      return &figures.cash;
    case FigureKind::kCheck:
      return &figures.check;
    case FigureKind::kOther:
      return &figures.other;
    case FigureKind::kPaid:
      return &figures.paid;
    case FigureKind::kPaidByHour:
      return key >= 0 && key < 24 ? &figures.byHour[static_cast<std::size_t>(key)] : nullptr;
    case FigureKind::kPaidByWeekday:
      return key >= 0 && key < 7 ? &figures.byWeekday[static_cast<std::size_t>(key)] : nullptr;
    case FigureKind::kChange:
      return &figures.change;
    case FigureKind::kOpen:
      return &figures.open;
    case FigureKind::kDemonstration:
      return &figures.demonstration;
    case FigureKind::kGrossItems:
      return &figures.grossItems;
    case FigureKind::kPaidAcrossDays:
      break;
  }
  return nullptr;
}

void TakeSaleLine(const LineRow& line, SaleLineCounter& counter, PeriodFigures& figures) {
  for (const CountedFigure& counted : counter.Take(line)) {
    FigureOf(figures, counted.kind, counted.key)->Take(1, counted.items, counted.amount);
  }
}

// A department whose items were all taken back sold nothing: the kept figures leave it out too.
void LeaveOutEmptyDepartments(PeriodFigures& figures) {
  std::erase_if(figures.byDepartment,
                [](const auto& department) { return department.second.IsZero(); });
}

void TakePayments(std::int64_t total, const SaleTenders& tenders, PeriodFigures& figures) {
  for (const auto& [kind, amount] : PaymentsOf(total, tenders)) {
    if (amount != 0) {
      FigureOf(figures, kind, 0)->Add(amount);
    }
  }
}

}  // namespace

int WeekdayOf(LocalDate date) {
  return static_cast<int>(std::chrono::weekday(DaysOf(date)).iso_encoding()) - 1;
}

LocalDate DaysAfter(LocalDate date, int days) {
  const std::chrono::year_month_day moved(DaysOf(date) + std::chrono::days(days));
  return {static_cast<int>(moved.year()), static_cast<int>(static_cast<unsigned>(moved.month())),
          static_cast<int>(static_cast<unsigned>(moved.day()))};
}

namespace {

// A sale of the period, with what its tender lines said.
struct SaleOfThePeriod {
  const ReceiptRow* receipt = nullptr;
  SaleTenders tenders;
  SaleLineCounter counter;
};

// The figures of `receipts`, and of the lines from `from` up to the start of `to`. A sale is
// known by its till and its number: a journal server numbers each till's receipts apart.
PeriodFigures FiguresOf(JournalSource& source, const std::vector<ReceiptRow>& receipts,
                        UtcMillis from, UtcMillis to) {
  PeriodFigures figures;
  std::map<std::pair<std::string, std::int64_t>, SaleOfThePeriod> sales;
  for (const ReceiptRow& receipt : receipts) {
    TakeReceipt(receipt, figures);
    if (receipt.paid && !receipt.demonstration) {
      sales[{receipt.till, receipt.number}].receipt = &receipt;
    }
  }
  // A receipt's lines come one after another: its sale is looked up once for them all.
  std::optional<std::pair<std::string, std::int64_t>> lastReceipt;
  auto saleOfLine = sales.end();
  source.ForEachLineOfTheFigures(from, to, [&](const LineRow& line) {
    if (!line.receipt) {
      return;  // a line before the journal's first receipt
    }
    if (!lastReceipt || lastReceipt->second != *line.receipt || lastReceipt->first != line.till) {
      lastReceipt.emplace(line.till, *line.receipt);
      saleOfLine = sales.find(*lastReceipt);
    }
    if (saleOfLine == sales.end()) {
      return;  // a line of no sale: before the first receipt, open, or the demonstration's
    }
    TakeSaleLine(line, saleOfLine->second.counter, figures);
    if (line.use != AmountUse::kSale && IsPaymentLine(line)) {
      TakeTenderLine(line, saleOfLine->second.tenders);
    }
  });
  for (const ReceiptRow& receipt : receipts) {
    if (const auto sale = sales.find({receipt.till, receipt.number}); sale != sales.end()) {
      TakePayments(receipt.total, sale->second.tenders, figures);
    }
  }
  LeaveOutEmptyDepartments(figures);
  return figures;
}

// The payments of a sale whose tender lines are of several days: those of the period's lines.
// Its total is the sum of its lines that added to it, as the journal keeps it.
void TakePaymentsAcrossDays(JournalSource& source, const KeptFigure& sale, UtcMillis from,
                            UtcMillis to, PeriodFigures& figures) {
  SaleTenders tenders;
  std::int64_t total = 0;
  for (const LineRow& line : source.LinesOf(sale.till, sale.key)) {
    if (line.use == AmountUse::kSale) {
      total += line.amount;
    } else if (line.at >= from && line.at < to && IsPaymentLine(line)) {
      TakeTenderLine(line, tenders);
    }
  }
  TakePayments(total, tenders, figures);
}

// Adds the figures kept of the days `from` to `to` to those of the period.
void TakeKeptFigures(JournalSource& source, const std::vector<KeptFigure>& kept, LocalDate from,
                     LocalDate to, PeriodFigures& figures) {
  for (const KeptFigure& figure : kept) {
    if (figure.kind == FigureKind::kPaidAcrossDays) {
      TakePaymentsAcrossDays(source, figure, StartOfLocalDay(from), StartOfLocalDay(NextDay(to)),
                             figures);
    } else if (Figure* sum = FigureOf(figures, figure.kind, figure.key)) {
      sum->count += figure.figure.count;
      sum->amount += figure.figure.amount;
    }
  }
  LeaveOutEmptyDepartments(figures);
}

// The figures of the days `from` to `to`, both included.
PeriodFigures FiguresOfDays(JournalSource& source, LocalDate from, LocalDate to,
                            ReportLines lines) {
  std::optional<KeptFigures> kept;
  if (lines == ReportLines::kDayFiguresWhereKept) {
    kept = source.KeptFiguresOf(from, to);
  }
  if (kept && kept->openSales) {
    // The receipts' own figures are kept as well.
    PeriodFigures figures;
    figures.openSales = std::move(*kept->openSales);
    TakeKeptFigures(source, kept->figures, from, to, figures);
    return figures;
  }
  std::vector<ReceiptRow> receipts;
  // Only the days the journal holds lines of are asked for: a period typed as "every day there
  // is" (0001-01-01 to 9999-12-31) costs what the journal holds, not millions of empty days.
  const std::optional<LocalDate> first = source.FirstDay();
  const std::optional<LocalDate> last = source.LastDay();
  const LocalDate askedFrom = first ? std::max(from, *first) : from;
  const LocalDate askedTo = last ? std::min(to, *last) : from;
  for (LocalDate day = askedFrom; first && DaysOf(day) <= DaysOf(askedTo); day = NextDay(day)) {
    std::vector<ReceiptRow> ofDay = source.ReceiptsOf(day);
    receipts.insert(receipts.end(), ofDay.begin(), ofDay.end());
  }
  if (kept) {
    PeriodFigures figures;
    for (const ReceiptRow& receipt : receipts) {
      TakeReceipt(receipt, figures);
    }
    TakeKeptFigures(source, kept->figures, from, to, figures);
    return figures;
  }
  return FiguresOf(source, receipts, StartOfLocalDay(from), StartOfLocalDay(NextDay(to)));
}

}  // namespace

PeriodFigures ReadPeriodFigures(JournalReader& reader, UtcMillis from, UtcMillis to) {
  return FiguresOf(reader, reader.ReceiptsBetween(from, to), from, to);
}

PeriodReport EmptyReport(LocalDate from, LocalDate to) {
  PeriodReport report;
  report.from = from;
  report.to = to;
  const int days = static_cast<int>((DaysOf(to) - DaysOf(from)).count()) + 1;
  report.beforeFrom = DaysAfter(from, -days);
  report.beforeTo = DaysAfter(from, -1);
  return report;
}

PeriodReport ReadPeriodReport(JournalSource& source, LocalDate from, LocalDate to,
                              ReportLines lines) {
  PeriodReport report = EmptyReport(from, to);
  report.figures = FiguresOfDays(source, from, to, lines);
  report.before = FiguresOfDays(source, report.beforeFrom, report.beforeTo, lines);
  return report;
}

DaySummary SummaryOfDay(JournalSource& source, LocalDate day) {
  DaySummary summary = source.SummaryOf(day);
  const PeriodFigures figures = FiguresOfDays(source, day, day, ReportLines::kDayFiguresWhereKept);
  std::int64_t sold = 0;
  for (const std::int64_t amount : summary.byHour) {
    sold += amount;
  }
  summary.byDepartment.clear();
  for (const auto& [department, figure] : figures.byDepartment) {
    summary.byDepartment.emplace_back(department, figure.amount);
    sold -= figure.amount;
  }
  summary.withoutDepartment = sold;
  return summary;
}

}  // namespace tillview::journal
