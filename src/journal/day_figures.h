#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <map>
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

// The figures a line that added to a sale counts in (one or two), with the key of each. A
// journal of the first version did not keep what a line was printed for: an amount with a
// department is an item, one without an adjustment.
struct SaleLineFigures {
  int size = 0;
  std::array<std::pair<FigureKind, std::int64_t>, 2> figures{};
};
SaleLineFigures FiguresOfSaleLine(const LineRow& line);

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
// ForEachLineOfTheFigures) add to the figures, with `sign` -1 takes it away again.
void CountSale(const ReceiptRow& sale, const std::vector<LineRow>& lines, int sign,
               DayFigureBook& book);

}  // namespace tillview::journal
