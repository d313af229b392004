#pragma once

#include <cstdint>

namespace tillview::journal {

// How many, and for how much, in the register's whole units.
struct Figure {
  std::int64_t count = 0;
  std::int64_t amount = 0;

  void Add(std::int64_t value) {
    ++count;
    amount += value;
  }
  // Adds one (`sign` 1) or takes one away (`sign` -1).
  void Take(int sign, std::int64_t value) {
    count += sign;
    amount += sign * value;
  }
  friend bool operator==(const Figure&, const Figure&) = default;
};

// What a figure of the lines of sales counts. The numbers are kept in the journal's file: never
// renumbered.
enum class FigureKind : std::int64_t {
  kDepartment = 1,     // item lines of a department or PLU, the key
  kNegativeItems = 2,  // items rung with "-", among the departments as well
  kAdjustments = 3,    // "+" or "-" on an item or the subtotal
  kCorrections = 4,    // items taken back with CORR
  kCash = 5,           // what each payment key took in, net of the change: the sales it was in
  kCheck = 6,
  kOther = 7,
  // A sale whose tender lines are not all of the day it began: its payments are worked out from
  // its lines for each period (the key is the receipt's number).
  kPaidAcrossDays = 8,
};

// A figure of the lines of a period's sales, summed over its days.
struct KeptFigure {
  FigureKind kind = FigureKind::kDepartment;
  std::int64_t key = 0;
  Figure figure;
};

}  // namespace tillview::journal
