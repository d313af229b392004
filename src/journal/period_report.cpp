#include "journal/period_report.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "journal/register_amount.h"

namespace tillview::journal {
namespace {

std::chrono::sys_days DaysOf(LocalDate date) {
  return std::chrono::sys_days(std::chrono::year(date.year) /
                               std::chrono::month(static_cast<unsigned>(date.month)) /
                               std::chrono::day(static_cast<unsigned>(date.day)));
}

// What the tender lines of one sale said, by payment key: the cash is what is left of the total.
struct SaleTenders {
  const ReceiptRow* receipt = nullptr;
  std::int64_t check = 0;
  std::int64_t other = 0;
};

void TakeReceipt(const ReceiptRow& receipt, PeriodFigures& figures) {
  if (receipt.demonstration) {
    figures.demonstration.Add(receipt.total);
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

// A line that added to a sale. A journal of the first version did not keep what a line was
// printed for: an amount with a department is an item, one without an adjustment.
void TakeSaleLine(const LineRow& line, PeriodFigures& figures) {
  LineOperation operation = line.operation;
  if (operation != LineOperation::kAdjustment && operation != LineOperation::kCorrection) {
    operation = line.department ? LineOperation::kItem : LineOperation::kAdjustment;
  }
  switch (operation) {
    case LineOperation::kCorrection:
      figures.corrections.Add(line.amount);
      return;
    case LineOperation::kAdjustment:
      figures.adjustments.Add(line.amount);
      return;
    default:
      break;
  }
  figures.byDepartment[line.department.value_or(0)].Add(line.amount);
  if (line.amount < 0) {
    figures.negativeItems.Add(line.amount);
  }
}

// A tender line carries the amount printed on it, whether or not the mirror took it (after the
// change is shown it does not); a tender taken back prints a negative amount of the same key.
void TakeTenderLine(const LineRow& line, SaleTenders& tenders) {
  const std::int64_t printed = PrintedAmount(line.text).value_or(0);
  if (line.payment == PaymentKind::kCheck) {
    tenders.check += printed;
  } else if (line.payment == PaymentKind::kOther) {
    tenders.other += printed;
  }
}

void TakePayments(const SaleTenders& tenders, PeriodFigures& figures) {
  const std::int64_t cash = tenders.receipt->total - tenders.check - tenders.other;
  for (const auto& [figure, amount] :
       {std::pair{&figures.cash, cash}, std::pair{&figures.check, tenders.check},
        std::pair{&figures.other, tenders.other}}) {
    if (amount != 0) {
      figure->Add(amount);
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

// The figures of `receipts`, and of the lines from `from` up to the start of `to`. A sale is
// known by its till and its number: a journal server numbers each till's receipts apart.
PeriodFigures FiguresOf(JournalSource& source, const std::vector<ReceiptRow>& receipts,
                        UtcMillis from, UtcMillis to) {
  PeriodFigures figures;
  std::map<std::pair<std::string, std::int64_t>, SaleTenders> sales;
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
    if (line.use == AmountUse::kSale) {
      TakeSaleLine(line, figures);
    } else if (line.typeLetter == kTenderLetter &&
               (line.operation == LineOperation::kPayment || line.use == AmountUse::kTender)) {
      TakeTenderLine(line, saleOfLine->second);
    }
  });
  for (const ReceiptRow& receipt : receipts) {
    if (const auto sale = sales.find({receipt.till, receipt.number}); sale != sales.end()) {
      TakePayments(sale->second, figures);
    }
  }
  return figures;
}

// The figures of the days `from` to `to`, both included.
PeriodFigures FiguresOfDays(JournalSource& source, LocalDate from, LocalDate to) {
  std::vector<ReceiptRow> receipts;
  for (LocalDate day = from; DaysOf(day) <= DaysOf(to); day = NextDay(day)) {
    std::vector<ReceiptRow> ofDay = source.ReceiptsOf(day);
    receipts.insert(receipts.end(), ofDay.begin(), ofDay.end());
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

PeriodReport ReadPeriodReport(JournalSource& source, LocalDate from, LocalDate to) {
  PeriodReport report = EmptyReport(from, to);
  report.figures = FiguresOfDays(source, from, to);
  report.before = FiguresOfDays(source, report.beforeFrom, report.beforeTo);
  return report;
}

}  // namespace tillview::journal
