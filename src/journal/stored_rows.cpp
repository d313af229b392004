#include "journal/stored_rows.h"

namespace tillview::journal {

ReceiptRow ReceiptRowOf(const Statement& row) {
  return {row.Int(0),
          ParseUtc(row.Text(1)).value_or(0),
          ParseUtc(row.Text(2)).value_or(0),
          row.Int(3),
          row.Int(4),
          row.Int(5),
          row.Int(6)};
}

}  // namespace tillview::journal
