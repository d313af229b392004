#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "journal/journal_source.h"
#include "journal/kept_figure.h"

namespace tillview::journal {

// The figures of the lines of sales, kept day by day as the lines arrive, so that a report of
// whole days adds up some rows a day instead of reading every line. A line counts in a period
// when its sale began in the period and the line itself is of the period: the figures are kept
// by both days, the sale's and the line's (they differ for a sale rung across midnight).

// A day as the figures key it: 20250512.
std::int64_t DayNumber(LocalDate date);
LocalDate DateOfDayNumber(std::int64_t number);

struct DayFigureKey {
  std::int64_t saleDay = 0;
  std::int64_t lineDay = 0;
  FigureKind kind = FigureKind::kDepartment;
  std::int64_t key = 0;

  friend auto operator<=>(const DayFigureKey&, const DayFigureKey&) = default;
};
using DayFigureBook = std::map<DayFigureKey, Figure>;

// One figure a line counts in: how many items and how much it adds to the figure of `kind`.
struct CountedFigure {
  FigureKind kind = FigureKind::kDepartment;
  std::int64_t key = 0;
  std::int64_t items = 0;
  std::int64_t amount = 0;

  friend bool operator==(const CountedFigure&, const CountedFigure&) = default;
};

// The figures the lines of one sale count in, taken in their order, so that the departments say
// what was sold: a correction or an adjustment counts against the department of the item it takes
// back, an adjustment of the subtotal is shared over the departments rung before it, and the items
// as rung, the corrections and the adjustments keep figures of their own besides.
//
// The register prints neither which item a line takes back nor whether an adjustment is of an
// item or of the subtotal; the lines say it by their order:
// - CORR alone takes back the last item rung, and an adjustment ("+", "-", "%") struck after an
//   item is of that item. After a correction, an adjustment or a payment there is no item to take
//   back (the register refuses a second CORR); such a line counts in its own figure alone.
// - After SUBT, "+" or "-" adjusts the subtotal. The mirror passes over the first line the
//   register prints for it, without an amount: that line marks the adjustment lines after it, up
//   to the next item, as of the subtotal. Their amount is shared in proportion to what each
//   department holds then (those that hold more than nothing), each share cut towards zero and
//   the units left given one each to the departments whose cut was largest (the lower number
//   first when equal), so that the shares add up to the amount exactly. With no department
//   holding anything, the adjustment counts in its own figure alone.
// A journal of the first version did not keep what a line was printed for: an amount with a
// department is an item, one without an adjustment.
class SaleLineCounter {
 public:
  // The figures `line` counts in, given the lines of its sale taken before it; nothing for a line
  // that added nothing to the sale.
  std::vector<CountedFigure> Take(const LineRow& line);

 private:
  void TakeItem(std::int64_t department, std::int64_t amount, std::vector<CountedFigure>& counted);
  void TakeBack(std::int64_t items, std::int64_t amount, std::vector<CountedFigure>& counted);
  void ShareOverDepartments(std::int64_t amount, std::vector<CountedFigure>& counted);

  std::optional<std::int64_t> lastItem_;  // the department of the item that can be taken back
  bool ofSubtotal_ = false;
  std::map<std::int64_t, std::int64_t> held_;  // what each department holds so far, net
};

// `amount` shared over `weights` (department, weight above 0) in proportion, cut towards zero and
// the units left given to the largest cuts, as SaleLineCounter shares an adjustment of the
// subtotal: the shares add up to `amount`. Empty when the weights add up to nothing.
std::vector<std::pair<std::int64_t, std::int64_t>> ShareInProportion(
    std::int64_t amount, const std::vector<std::pair<std::int64_t, std::int64_t>>& weights);

// A tender line printed by a payment key (a line of an older journal that the mirror took as a
// tender counts too).
bool IsPaymentLine(const LineRow& line);

// What the tender lines of one sale said, by payment key: the cash is what is left of the total.
struct SaleTenders {
  std::int64_t check = 0;
  std::int64_t other = 0;
};
// A tender line carries the amount printed on it, whether or not the mirror took it (after the
// change is shown it does not); a tender taken back prints a negative amount of the same key.
void TakeTenderLine(const LineRow& line, SaleTenders& tenders);

// What each payment key took in of a sale of `total`: cash, check, other.
std::array<std::pair<FigureKind, std::int64_t>, 3> PaymentsOf(std::int64_t total,
                                                              const SaleTenders& tenders);

// Adds to `book` what a sale (paid, not the demonstration's) and its lines that count (those of
// ForEachLineOfTheFigures, in their order) add to the figures, with `sign` -1 takes it away again.
void CountSale(const ReceiptRow& sale, const std::vector<LineRow>& lines, int sign,
               DayFigureBook& book);

}  // namespace tillview::journal
