#include "journal/day_figures.h"

#include "journal/register_amount.h"

namespace tillview::journal {

std::int64_t DayNumber(LocalDate date) {
  return std::int64_t{date.year} * 10'000 + date.month * 100 + date.day;
}

LocalDate DateOfDayNumber(std::int64_t number) {
  return {static_cast<int>(number / 10'000), static_cast<int>(number / 100 % 100),
          static_cast<int>(number % 100)};
}

SaleLineFigures FiguresOfSaleLine(const LineRow& line) {
  LineOperation operation = line.operation;
  if (operation != LineOperation::kAdjustment && operation != LineOperation::kCorrection) {
    operation = line.department ? LineOperation::kItem : LineOperation::kAdjustment;
  }
  if (operation == LineOperation::kCorrection) {
    return {1, {{{FigureKind::kCorrections, 0}}}};
  }
  if (operation == LineOperation::kAdjustment) {
    return {1, {{{FigureKind::kAdjustments, 0}}}};
  }
  SaleLineFigures figures{1, {{{FigureKind::kDepartment, line.department.value_or(0)}}}};
  if (line.amount < 0) {
    figures.figures[figures.size++] = {FigureKind::kNegativeItems, 0};
  }
  return figures;
}

bool IsPaymentLine(const LineRow& line) {
  return line.typeLetter == kTenderLetter &&
         (line.operation == LineOperation::kPayment || line.use == AmountUse::kTender);
}

void TakeTenderLine(const LineRow& line, SaleTenders& tenders) {
  const std::int64_t printed = PrintedAmount(line.text).value_or(0);
  if (line.payment == PaymentKind::kCheck) {
    tenders.check += printed;
  } else if (line.payment == PaymentKind::kOther) {
    tenders.other += printed;
  }
}

std::array<std::pair<FigureKind, std::int64_t>, 3> PaymentsOf(std::int64_t total,
                                                              const SaleTenders& tenders) {
  return {{{FigureKind::kCash, total - tenders.check - tenders.other},
           {FigureKind::kCheck, tenders.check},
           {FigureKind::kOther, tenders.other}}};
}

void CountSale(const ReceiptRow& sale, const std::vector<LineRow>& lines, int sign,
               DayFigureBook& book) {
  const std::int64_t saleDay = DayNumber(LocalDateOf(sale.startedAt));
  SaleTenders tenders;
  bool tendersOfItsDay = true;
  for (const LineRow& line : lines) {
    const std::int64_t lineDay = DayNumber(LocalDateOf(line.at));
    if (line.use == AmountUse::kSale) {
      const SaleLineFigures figures = FiguresOfSaleLine(line);
      for (int i = 0; i < figures.size; ++i) {
        const auto& [kind, key] = figures.figures[static_cast<std::size_t>(i)];
        book[{saleDay, lineDay, kind, key}].Take(sign, line.amount);
      }
    } else if (IsPaymentLine(line)) {
      TakeTenderLine(line, tenders);
      tendersOfItsDay = tendersOfItsDay && lineDay == saleDay;
    }
  }
  if (!tendersOfItsDay) {
    // A period with the sale's day has some of its tenders or all of them, as its days say.
    book[{saleDay, saleDay, FigureKind::kPaidAcrossDays, sale.number}].Take(sign, 0);
    return;
  }
  for (const auto& [kind, amount] : PaymentsOf(sale.total, tenders)) {
    if (amount != 0) {
      book[{saleDay, saleDay, kind, 0}].Take(sign, amount);
    }
  }
}

}  // namespace tillview::journal
