/*
 * Turns the lines of one sale into day figures keyed by the sale's day and each line's own day.
 * SaleLineCounter walks the lines in order and keeps three pieces of state: the last item that can
 * be taken back, whether adjustments are of the subtotal, and what each department holds net.
 * Those states decide where each correction and adjustment counts. ShareInProportion splits an
 * adjustment of the subtotal over the departments. CountSale then books the payments by key, and
 * its `sign` lets the same walk take a sale out again exactly as it put it in.
 */
#include "journal/day_figures.h"

#include <algorithm>
#include <cstdlib>

#include "journal/register_amount.h"

namespace tillview::journal {

std::int64_t DayNumber(LocalDate date) {
  // For 2025-05-12: 2025 * 10000 + 5 * 100 + 12 = 20250512; the numbers then sort as the dates do.
  return std::int64_t{date.year} * 10'000 + date.month * 100 + date.day;
}

LocalDate DateOfDayNumber(std::int64_t number) {
  // Undoes DayNumber: 20250512 / 10000 = 2025, 20250512 / 100 % 100 = 5, 20250512 % 100 = 12.
  return {static_cast<int>(number / 10'000), static_cast<int>(number / 100 % 100),
          static_cast<int>(number % 100)};
}

namespace {

LineOperation CountedAs(const LineRow& line) {
  if (line.operation == LineOperation::kAdjustment ||
      line.operation == LineOperation::kCorrection) {
    return line.operation;
  }
  // Any other operation falls to the first version's rule: an item when a department is kept,
  // otherwise an adjustment.
  return line.department ? LineOperation::kItem : LineOperation::kAdjustment;
}

}  // namespace

std::vector<std::pair<std::int64_t, std::int64_t>> ShareInProportion(
    std::int64_t amount, const std::vector<std::pair<std::int64_t, std::int64_t>>& weights) {
  std::int64_t whole = 0;
  for (const auto& [key, weight] : weights) {
    whole += weight;
  }
  // An empty list, or weights adding up to 0 or less, give no shares; the adjustment then counts
  // only in its own figure.
  if (whole <= 0) {
    return {};
  }
  struct Share {
    std::int64_t key;
    std::int64_t amount;
    std::int64_t cut;  // what the cut left, times the whole
  };
  std::vector<Share> shares;
  std::int64_t given = 0;
  for (const auto& [key, weight] : weights) {
    const std::int64_t exact = amount * weight;
    const std::int64_t share = exact / whole;  // towards zero
    // `cut` is the remainder's size. For 10 over weights 1, 1, 1: whole is 3, each share is 3 with
    // cut 1, and 9 is given.
    shares.push_back({key, share, std::abs(exact - share * whole)});
    given += share;
  }
  std::vector<Share> byCut = shares;
  std::stable_sort(byCut.begin(), byCut.end(), [](const Share& one, const Share& other) {
    // Largest remainder first, the lower key first on ties; in the example the lowest key gets the
    // unit left: 4, 3, 3.
    return one.cut != other.cut ? one.cut > other.cut : one.key < other.key;
  });
  // Shares of a negative amount are cut towards zero and so sit above it; units of -1 bring the
  // sum down.
  const std::int64_t unit = amount < 0 ? -1 : 1;
  std::map<std::int64_t, std::int64_t> extra;
  // The units left are fewer than the weights, so one unit each to the first shares always brings
  // `given` to `amount`.
  for (std::size_t i = 0; i < byCut.size() && given != amount; ++i) {
    extra[byCut[i].key] += unit;
    given += unit;
  }
  std::vector<std::pair<std::int64_t, std::int64_t>> result;
  // Results keep the weights' own order, not the order of the cuts.
  for (const Share& share : shares) {
    result.emplace_back(share.key, share.amount + extra[share.key]);
  }
  return result;
}

std::vector<CountedFigure> SaleLineCounter::Take(const LineRow& line) {
  std::vector<CountedFigure> counted;
  // Lines that add nothing to the sale still set the state. An adjustment line marks what follows
  // as of the subtotal. A payment or tender line leaves no item to take back.
  if (line.use != AmountUse::kSale) {
    if (line.operation == LineOperation::kAdjustment) {
      ofSubtotal_ = true;  // the line the mirror passes over after SUBT and "+" or "-"
      lastItem_.reset();
    } else if (line.operation == LineOperation::kPayment || line.use == AmountUse::kTender) {
      lastItem_.reset();
    }
    return counted;
  }
  switch (CountedAs(line)) {
    case LineOperation::kItem:
      TakeItem(line.department.value_or(0), line.amount, counted);
      break;
    case LineOperation::kCorrection:
      // A correction counts one item in its own figure, and TakeBack removes one item from the
      // corrected item's department.
      counted.push_back({FigureKind::kCorrections, 0, 1, line.amount});
      TakeBack(1, line.amount, counted);
      break;
    default:
      counted.push_back({FigureKind::kAdjustments, 0, 1, line.amount});
      // A subtotal run spreads the amount over the departments; otherwise the amount goes against
      // the last item, with no change in items.
      if (ofSubtotal_) {
        ShareOverDepartments(line.amount, counted);
      } else {
        TakeBack(0, line.amount, counted);
      }
      break;
  }
  return counted;
}

void SaleLineCounter::TakeItem(std::int64_t department, std::int64_t amount,
                               std::vector<CountedFigure>& counted) {
  counted.push_back({FigureKind::kDepartment, department, 1, amount});
  counted.push_back({FigureKind::kGrossItems, 0, 1, amount});
  if (amount < 0) {
    counted.push_back({FigureKind::kNegativeItems, 0, 1, amount});
  }
  // Ringing an item ends any subtotal run, so a later "+" or "-" is again of this item.
  held_[department] += amount;
  lastItem_ = department;
  ofSubtotal_ = false;
}

// A correction (`items` 1) or an adjustment (0) of the last item rung, which then is no longer
// there to take back.
void SaleLineCounter::TakeBack(std::int64_t items, std::int64_t amount,
                               std::vector<CountedFigure>& counted) {
  // With no item to take back, the line counts only in the figure its caller already added.
  if (!lastItem_) {
    return;
  }
  counted.push_back({FigureKind::kDepartment, *lastItem_, -items, amount});
  // Keeps `held_` net, so a later share of the subtotal weighs what each department holds after
  // the take-back.
  held_[*lastItem_] += amount;
  lastItem_.reset();
}

void SaleLineCounter::ShareOverDepartments(std::int64_t amount,
                                           std::vector<CountedFigure>& counted) {
  std::vector<std::pair<std::int64_t, std::int64_t>> weights;
  for (const auto& [department, held] : held_) {
    // Departments at zero or below get no share.
    if (held > 0) {
      weights.emplace_back(department, held);
    }
  }
  for (const auto& [department, share] : ShareInProportion(amount, weights)) {
    if (share != 0) {
      counted.push_back({FigureKind::kDepartment, department, 0, share});
      // Each share is added to `held_`, so a second subtotal adjustment weighs the amounts as
      // already adjusted.
      held_[department] += share;
    }
  }
}

bool IsPaymentLine(const LineRow& line) {
  return line.typeLetter == kTenderLetter &&
         (line.operation == LineOperation::kPayment || line.use == AmountUse::kTender);
}

void TakeTenderLine(const LineRow& line, SaleTenders& tenders) {
  // The amount printed on the line is used; text without an amount counts 0. Cash lines are not
  // summed, because cash is derived.
  const std::int64_t printed = PrintedAmount(line.text).value_or(0);
  if (line.payment == PaymentKind::kCheck) {
    tenders.check += printed;
  } else if (line.payment == PaymentKind::kOther) {
    tenders.other += printed;
  }
}

std::array<std::pair<FigureKind, std::int64_t>, 3> PaymentsOf(std::int64_t total,
                                                              const SaleTenders& tenders) {
  // Cash is what check and other leave of the total: a total of 1500 with 1000 by check gives 500
  // cash.
  return {{{FigureKind::kCash, total - tenders.check - tenders.other},
           {FigureKind::kCheck, tenders.check},
           {FigureKind::kOther, tenders.other}}};
}

void CountSale(const ReceiptRow& sale, const std::vector<LineRow>& lines, int sign,
               DayFigureBook& book) {
  // Every figure of the sale is keyed by the day it began; each line adds its own day beside it.
  const std::int64_t saleDay = DayNumber(LocalDateOf(sale.startedAt));
  SaleTenders tenders;
  SaleLineCounter counter;
  bool tendersOfItsDay = true;
  for (const LineRow& line : lines) {
    const std::int64_t lineDay = DayNumber(LocalDateOf(line.at));
    for (const CountedFigure& figure : counter.Take(line)) {
      book[{saleDay, lineDay, figure.kind, figure.key}].Take(sign, figure.items, figure.amount);
    }
    if (line.use != AmountUse::kSale && IsPaymentLine(line)) {
      TakeTenderLine(line, tenders);
      tendersOfItsDay = tendersOfItsDay && lineDay == saleDay;
    }
  }
  // A sale paid over more than one day books no payment figures, only a marker keyed by its number
  // on its own day.
  if (!tendersOfItsDay) {
    // A period with the sale's day has some of its tenders or all of them, as its days say.
    book[{saleDay, saleDay, FigureKind::kPaidAcrossDays, sale.number}].Take(sign, 0);
    return;
  }
  for (const auto& [kind, amount] : PaymentsOf(sale.total, tenders)) {
    // Zero amounts are skipped, so a sale paid all in cash adds no check or other rows.
    if (amount != 0) {
      book[{saleDay, saleDay, kind, 0}].Take(sign, amount);
    }
  }
}

}  // namespace tillview::journal
