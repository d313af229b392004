/*
 * Turns rows read back from the journal's SQLite queries into ReceiptRow, LineRow and TrafficRow
 * values. Columns are read by position, in the order the kReceiptColumns, kLineColumns and
 * kTrafficColumns queries select them, so a change of order in a query must be matched here.
 * KeptColumnsIn reads a row's chain columns as they are stored, checking each one's SQLite storage
 * class against the kind the program writes there. The JournalEntry overloads build the same rows
 * from an entry about to be written, so its hash is taken over what will later be read back.
 */
#include "journal/stored_rows.h"

#include "journal/journal_schema.h"

namespace tillview::journal {

// A timestamp that does not parse becomes 0 instead of failing the row. The member between column
// 6 and the paid flag is left default, since the query selects nothing for it.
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
          row.Int(8) != 0,
          row.Int(9) != 0};
}

// A year's report reads some two million of them: only the line's text is copied.
LineRow LineRowOf(const Statement& row) {
  LineRow line;
  line.sequence = row.Int(0);
  line.at = ParseUtc(row.TextView(1)).value_or(0);
  const std::string_view type = row.TextView(2);
  // An empty type column gives a blank letter rather than indexing into an empty view.
  line.typeLetter = type.empty() ? ' ' : type[0];
  line.text = row.Text(3);
  line.receipt = row.OptionalInt(4);
  // The use is kNone whenever the amount column is NULL, whatever column 6 holds.
  line.use = row.IsNull(5) ? AmountUse::kNone : UseNamed(row.TextView(6));
  line.amount = row.Int(5);
  line.department = row.OptionalInt(7);
  line.saleTotal = row.Int(8);
  line.operation = OperationNamed(row.TextView(9));
  line.payment = PaymentNamed(row.TextView(10));
  line.demonstration = row.Int(11) != 0;
  // Under kLineColumnsWithoutHashes these two columns are the selected NULLs.
  line.previousHash = row.Text(12);
  line.hash = row.Text(13);
  return line;
}

TrafficRow TrafficRowOf(const Statement& row) {
  // Only the exact text kDirectionIn makes the flag true; any other text reads as the other
  // direction.
  return {row.Int(0),
          ParseUtc(row.Text(1)).value_or(0),
          row.Text(2) == kDirectionIn,
          row.Text(3),
          row.Text(4),
          row.Text(5)};
}

namespace {

// The kinds the program writes in a column: one of SQLite's, and whether it may be empty.
struct ColumnKind {
  int storage = SQLITE_INTEGER;
  bool nullable = false;
};

constexpr ColumnKind kInteger{SQLITE_INTEGER, false};
constexpr ColumnKind kIntegerOrNull{SQLITE_INTEGER, true};
constexpr ColumnKind kText{SQLITE_TEXT, false};
constexpr ColumnKind kTextOrNull{SQLITE_TEXT, true};
constexpr ColumnKind kBlob{SQLITE_BLOB, false};

// seq, at, type, text, receipt, amount, amount_use, department, sale_total, operation, payment,
// demonstration.
constexpr ColumnKind kLineKinds[] = {kInteger,       kText,          kText,       kBlob,
                                     kIntegerOrNull, kIntegerOrNull, kTextOrNull, kIntegerOrNull,
                                     kInteger,       kTextOrNull,    kTextOrNull, kInteger};
// seq, at, direction, text.
constexpr ColumnKind kTrafficKinds[] = {kInteger, kText, kText, kBlob};

// A NULL in a nullable column is a plain null, but a NULL where the program never writes one is
// foreign. A value of the wrong storage class is foreign and carries its text, so an integer found
// in a kText column never hashes like the text the program would have written.
ChainValue KeptValue(const Statement& row, int column, ColumnKind kind) {
  const int stored = row.Type(column);
  if (stored == SQLITE_NULL) {
    return kind.nullable ? ChainValue::Null() : ChainValue::Foreign(stored, {});
  }
  if (stored != kind.storage) {
    return ChainValue::Foreign(stored, row.TextView(column));
  }
  return stored == SQLITE_INTEGER ? ChainValue::Integer(row.Int(column))
                                  : ChainValue::Bytes(row.TextView(column));
}

}  // namespace

// Columns are taken from 0 in the order of the kinds table, twelve for a line and four for
// traffic, so those chain columns must lead the query.
ChainColumns KeptColumnsIn(const Statement& row, ChainRowKind kind) {
  ChainColumns columns;
  const auto take = [&](const auto& kinds) {
    int column = 0;
    for (const ColumnKind& columnKind : kinds) {
      columns.push_back(KeptValue(row, column++, columnKind));
    }
  };
  if (kind == ChainRowKind::kLine) {
    take(kLineKinds);
  } else {
    take(kTrafficKinds);
  }
  return columns;
}

LineRow LineRowOf(const JournalEntry& entry) {
  LineRow line;
  line.sequence = entry.sequence;
  line.at = entry.at;
  line.typeLetter = entry.typeLetter;
  line.text = entry.text;
  line.receipt = entry.receipt;
  line.use = entry.use;
  // An amount with no use is set to 0, so a leftover amount in the entry never reaches the hashed
  // row.
  line.amount = entry.use == AmountUse::kNone ? 0 : entry.amount;
  // With no department in the entry, the line's department stays empty.
  if (entry.department) {
    line.department = *entry.department;
  }
  line.saleTotal = entry.saleTotal;
  line.operation = entry.operation;
  line.payment = entry.payment;
  line.demonstration = entry.demonstration;
  return line;
}

TrafficRow TrafficRowOf(const JournalEntry& entry) {
  // The from-register direction maps to the flag the read side sets for kDirectionIn; the last two
  // fields stay empty.
  return {entry.sequence, entry.at, entry.direction == TrafficDirection::kFromRegister,
          entry.text,     {},       {}};
}

}  // namespace tillview::journal
