#pragma once

#include "journal_fixture.h"

namespace tillview::testing {

inline constexpr journal::LocalDate kSunday{2025, 5, 11};
inline constexpr journal::LocalDate kMonday{2025, 5, 12};
inline constexpr journal::LocalDate kTuesday{2025, 5, 13};
inline constexpr journal::LocalDate kWednesday{2025, 5, 14};

// A moment of a shop day, in local time.
inline journal::UtcMillis At(journal::LocalDate day, int hour, int minute) {
  return journal::StartOfLocalDay(day) + (hour * 60 + minute) * 60'000;
}

// Three days of a small shop in Rome (run under RomeTime): four receipts, one of them just after
// midnight, so that its UTC date is the day before; nothing on Tuesday. The first three are paid
// in cash, the last left open. `payments`: the cash lines say they were printed by the payment
// key, as the journal's version 2 keeps them, so that the sales read as paid; without, they are
// lines as version 1 kept them.
inline void RecordThreeShopDays(JournalUnderTest& till, bool payments = false) {
  constexpr AmountUse kSale = AmountUse::kSale;
  constexpr AmountUse kTender = AmountUse::kTender;
  const auto cash = [&](std::string_view text, AmountUse use, std::int32_t amount) {
    till.Record({'d',
                 text,
                 use,
                 amount,
                 {},
                 0,
                 0,
                 payments ? LineOperation::kPayment : LineOperation::kOther,
                 payments ? PaymentKind::kCash : PaymentKind::kNone});
  };
  till.now = At(kSunday, 18, 30);
  till.Line('h', "     TILLVIEW SHOP");  // receipt 1
  till.Line('b', "COFFEE           1.500", kSale, 1500, 1, 1500);
  till.Line('b', "TEA                700", kSale, 700, 2, 2200);
  cash("CASH             2.200", kTender, 2200);

  till.now = At(kMonday, 9, 10);
  till.Line('h', "     TILLVIEW SHOP");  // receipt 2
  till.Traffic(TrafficDirection::kFromRegister, "1800P");
  till.Line('b', "CAF\xC9 LATTE      1.800", kSale, 1800, 1, 1800);
  till.Line('b', "DISC. 10%         -180", kSale, -180, {}, 1620);
  till.Traffic(TrafficDirection::kToRegister, "X");
  cash("CASH             1.620", kTender, 1620);
  till.now = At(kMonday, 11, 40);
  till.Line('h', "     TILLVIEW SHOP");  // receipt 3
  till.Line('b', "BREAD, \"RYE\"     2.500", kSale, 2500, 3, 2500);
  till.Line('b', "coffee           1.500", kSale, 1500, 1, 4000);
  till.Line('c', "TOTAL            4.000", AmountUse::kNone, 0, {}, 0, 1000);
  cash("CASH             5.000", AmountUse::kNone, 0);

  till.now = At(kWednesday, 0, 30);
  till.Line('h', "     TILLVIEW SHOP");  // receipt 4
  till.Line('b', "WATER              400", kSale, 400, 8, 400);
}

}  // namespace tillview::testing
