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
          {}};
}

LineRow LineRowOf(const Statement& row) {
  LineRow line;
  line.sequence = row.Int(0);
  line.at = ParseUtc(row.Text(1)).value_or(0);
  const std::string type = row.Text(2);
  line.typeLetter = type.empty() ? ' ' : type[0];
  line.text = row.Text(3);
  line.receipt = row.OptionalInt(4);
  line.use = row.IsNull(5) ? AmountUse::kNone : UseNamed(row.Text(6));
  line.amount = row.Int(5);
  line.department = row.OptionalInt(7);
  line.saleTotal = row.Int(8);
  return line;
}

}  // namespace tillview::journal
