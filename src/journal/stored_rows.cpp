#include "journal/stored_rows.h"

#include "journal/journal_schema.h"

namespace tillview::journal {

ReceiptRow ReceiptRowOf(const Statement& row) {
  return {row.Int(0),
          ParseUtc(row.Text(1)).value_or(0),
          ParseUtc(row.Text(2)).value_or(0),
          row.Int(3),
          row.Int(4),
          row.Int(5),
          row.Int(6),
          {},
          row.Int(7) != 0,
          row.Int(8) != 0};
}

// A year's report reads some two million of them: only the line's text is copied.
LineRow LineRowOf(const Statement& row) {
  LineRow line;
  line.sequence = row.Int(0);
  line.at = ParseUtc(row.TextView(1)).value_or(0);
  const std::string_view type = row.TextView(2);
  line.typeLetter = type.empty() ? ' ' : type[0];
  line.text = row.Text(3);
  line.receipt = row.OptionalInt(4);
  line.use = row.IsNull(5) ? AmountUse::kNone : UseNamed(row.TextView(6));
  line.amount = row.Int(5);
  line.department = row.OptionalInt(7);
  line.saleTotal = row.Int(8);
  line.operation = OperationNamed(row.TextView(9));
  line.payment = PaymentNamed(row.TextView(10));
  line.demonstration = row.Int(11) != 0;
  return line;
}

}  // namespace tillview::journal
