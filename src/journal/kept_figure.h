#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "journal/journal_time.h"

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
  // Adds `items` to the count and `value` to the amount (`sign` -1 takes them away): a correction
  // takes an item back, a discount changes the amount alone.
  void Take(int sign, std::int64_t items, std::int64_t value) {
    count += sign * items;
    amount += sign * value;
  }
  bool IsZero() const { return count == 0 && amount == 0; }
  friend bool operator==(const Figure&, const Figure&) = default;
};

// What a figure of the lines of sales counts. The numbers are kept in the journal's file: never
// renumbered.
enum class FigureKind : std::int64_t {
  // Item lines of a department or PLU (the key), net of what was taken back: a correction takes
  // its item away, a discount or surcharge on an item or on the subtotal goes into the amount.
  kDepartment = 1,
  kNegativeItems = 2,  // items rung with "-", among the departments as well
  kAdjustments = 3,    // "+" or "-" on an item or the subtotal
  kCorrections = 4,    // items taken back with CORR
  kCash = 5,           // what each payment key took in, net of the change: the sales it was in
  kCheck = 6,
  kOther = 7,
  // A sale whose tender lines are not all of the day it began: its payments are worked out from
  // its lines for each period (the key is the receipt's number).
  kPaidAcrossDays = 8,
  // The receipts' own figures, by the day a receipt began, as a journal server keeps them: the
  // sales paid; of them, by the local hour (the key, 0 to 23) and the weekday (0 Monday to 6
  // Sunday) they began, and the change given; the receipts left open (the key is the receipt's
  // number) and those the demonstration rang.
  kPaid = 9,
  kPaidByHour = 10,
  kPaidByWeekday = 11,
  kChange = 12,
  kOpen = 13,
  kDemonstration = 14,
  // Every item line as rung, before corrections and adjustments.
  kGrossItems = 15,
};

// A figure of a period's sales, summed over its days.
struct KeptFigure {
  FigureKind kind = FigureKind::kDepartment;
  std::int64_t key = 0;
  Figure figure;
  // The till of a figure keyed by a receipt's number, in a journal of several tills.
  std::string till;
};

// A sale left open: rung, never paid.
struct OpenSale {
  std::int64_t number = 0;
  UtcMillis startedAt = 0;
  std::int64_t total = 0;

  friend bool operator==(const OpenSale&, const OpenSale&) = default;
};

// The figures a source keeps of a period's days.
struct KeptFigures {
  std::vector<KeptFigure> figures;
  // The sales left open, in the order they began, when the figures hold the receipts' own as
  // well (kPaid to kDemonstration): the report then reads no receipts at all.
  std::optional<std::vector<OpenSale>> openSales;
};

}  // namespace tillview::journal
