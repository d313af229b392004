#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "state/journal.h"

namespace tillview::journal {

// The journal's file: "journal.sqlite" in the shop folder.
inline constexpr std::string_view kJournalFileName = "journal.sqlite";

// "TLVW": tells a Tillview journal from any other SQLite file.
inline constexpr std::int32_t kApplicationId = 0x544C5657;
// The layout below, with its upgrades; a journal of a higher version is left alone.
inline constexpr std::int32_t kSchemaVersion = 8;
// The first layout with the chain.
inline constexpr std::int32_t kChainVersion = 3;
// The first layout with the day figures as they are counted now (departments net of what was
// taken back, and the items as rung): an older journal's are counted afresh from its lines.
inline constexpr std::int32_t kDayFiguresVersion = 6;
// The first layout that marks where the chain's second encoding begins.
inline constexpr std::int32_t kChainEncodingVersion = 7;

// The tables of a journal as the first version made them; kUpgrades bring them up to date, a new
// journal's as an old one's, so that both have the same layout. Times are UTC, as FormatUtc writes
// them; texts are the register's bytes (code page 1252), kept as blobs so that no tool takes them
// for UTF-8.
inline constexpr const char* kSchema = R"sql(
CREATE TABLE receipt (
  number     INTEGER PRIMARY KEY,  -- the receipt's number in this journal
  started_at TEXT NOT NULL,        -- its first header line
  ended_at   TEXT NOT NULL,        -- its latest line
  total      INTEGER NOT NULL,     -- what its lines added to the sale
  tendered   INTEGER NOT NULL,
  change     INTEGER NOT NULL,
  last_seq   INTEGER NOT NULL      -- the row that changed it last
);
CREATE TABLE line (
  seq        INTEGER PRIMARY KEY,  -- the journal's sequence, shared with traffic
  at         TEXT NOT NULL,        -- when the line reached the PC
  type       TEXT NOT NULL,        -- the line's type letter
  text       BLOB NOT NULL,        -- the printed text after the letter
  receipt    INTEGER REFERENCES receipt(number),
  amount     INTEGER,              -- the amount the mirror took from the line
  amount_use TEXT CHECK (amount_use IN ('sale', 'tender')),
  department INTEGER,              -- the department or PLU of an item line
  sale_total INTEGER NOT NULL      -- the sale total once the line was taken
);
CREATE TABLE traffic (
  seq        INTEGER PRIMARY KEY,  -- the journal's sequence, shared with line
  at         TEXT NOT NULL,
  direction  TEXT NOT NULL CHECK (direction IN ('in', 'out')),  -- from or to the register
  text       BLOB NOT NULL         -- digits, a key token, a message, or key text written
);
CREATE INDEX line_at ON line(at);
CREATE INDEX line_receipt ON line(receipt);
CREATE INDEX receipt_started_at ON receipt(started_at);
CREATE INDEX traffic_at ON traffic(at);
)sql";

// The chain over the kept rows (journal_chain.h): each line and item of traffic with the hash of
// the row before it and its own. chain_start says at which row the chain began, and how many rows
// the journal held then without one (those of an older program's journal: the chain cannot vouch
// for them, and the verifier says so). chain_head is the last row's number and hash, written with
// every batch, so that rows taken from the end are missed too. Lines and traffic, once kept, are
// never changed or deleted: the triggers refuse it (a journal is moved aside whole, never
// emptied). Receipts are figures derived from the lines and are not chained.
inline constexpr const char* ChainUpgrade() {
  return R"sql(
ALTER TABLE line ADD COLUMN prev_hash BLOB;
ALTER TABLE line ADD COLUMN hash BLOB;
ALTER TABLE traffic ADD COLUMN prev_hash BLOB;
ALTER TABLE traffic ADD COLUMN hash BLOB;
CREATE TABLE chain_start (
  seq            INTEGER PRIMARY KEY,  -- the chain's first row
  at             TEXT NOT NULL,
  unchained_rows INTEGER NOT NULL      -- rows kept before it, which have no hash
);
CREATE TABLE chain_head (
  id   INTEGER PRIMARY KEY CHECK (id = 1),
  seq  INTEGER NOT NULL,  -- the last row written
  hash BLOB NOT NULL
);
CREATE TRIGGER line_kept_on_update BEFORE UPDATE ON line
  BEGIN SELECT RAISE(ABORT, 'the journal keeps its lines as written'); END;
CREATE TRIGGER line_kept_on_delete BEFORE DELETE ON line
  BEGIN SELECT RAISE(ABORT, 'the journal keeps its lines as written'); END;
CREATE TRIGGER traffic_kept_on_update BEFORE UPDATE ON traffic
  BEGIN SELECT RAISE(ABORT, 'the journal keeps its traffic as written'); END;
CREATE TRIGGER traffic_kept_on_delete BEFORE DELETE ON traffic
  BEGIN SELECT RAISE(ABORT, 'the journal keeps its traffic as written'); END;
CREATE TRIGGER chain_start_kept_on_update BEFORE UPDATE ON chain_start
  BEGIN SELECT RAISE(ABORT, 'the journal keeps the start of its chain'); END;
CREATE TRIGGER chain_start_kept_on_delete BEFORE DELETE ON chain_start
  BEGIN SELECT RAISE(ABORT, 'the journal keeps the start of its chain'); END;
)sql";
}

// An index of the lines' texts by every three characters in them (SQLite's FTS5, trigram
// tokenizer), so that a search across a year of lines reads the few lines that can hold the words
// typed instead of every line. The index keeps no copy of the texts (content=''); a trigger adds
// every line written, whoever writes it, and the index of a journal made before it is built from
// the lines it holds. The texts go in as their bytes: the register's code page 1252 is not UTF-8,
// so a letter above 127 reads as some other character, but a search of letters and digits below
// 128, small and capital alike, finds what it finds in the texts as printed; what the index
// offers is checked against the text itself (JournalReader::Search). The amounts get an index of
// their own for searches by amount.
constexpr const char* TextSearchStep() {
  return R"sql(
CREATE VIRTUAL TABLE line_text USING fts5(text, content='', tokenize='trigram');
INSERT INTO line_text (rowid, text) SELECT seq, CAST(text AS TEXT) FROM line;
CREATE TRIGGER line_text_of_new_line AFTER INSERT ON line BEGIN
  INSERT INTO line_text (rowid, text) VALUES (new.seq, CAST(new.text AS TEXT));
END;
CREATE INDEX line_amount ON line(amount);
)sql";
}

// The figures of the lines of sales, day by day (day_figures.h), so that a report of a year adds
// up some thousand rows instead of reading a million lines. They are kept up to date by the
// program in the transaction that writes the lines (DayFigureKeeper), and counted from the lines
// an older journal holds when it is brought up to date (CountEverySale). Days are the local ones,
// as 20250512; figure_day holds each day's bounds as the time zone had them when its figures were
// kept, so that a report under other bounds reads the lines instead.
constexpr const char* DayFiguresStep() {
  return R"sql(
CREATE TABLE day_figure (
  sale_day INTEGER NOT NULL,  -- the day the sale began
  line_day INTEGER NOT NULL,  -- the day of the lines counted
  kind     INTEGER NOT NULL,  -- FigureKind
  key      INTEGER NOT NULL,  -- the department, the receipt's number, or 0
  count    INTEGER NOT NULL,
  amount   INTEGER NOT NULL,
  PRIMARY KEY (sale_day, line_day, kind, key)
) WITHOUT ROWID;
CREATE TABLE figure_day (
  day    INTEGER PRIMARY KEY,
  starts INTEGER NOT NULL,  -- its first moment, UTC milliseconds; -1 when kept under two zones
  ends   INTEGER NOT NULL   -- the next day's first moment
);
)sql";
}

// The second encoding of the chain (journal_chain.h): every column of a row as it is kept. A
// journal brought up to date keeps its rows of the first encoding, and chain_encoding names the
// row the second begins at (the one after its last row; the first row of a new journal). The
// chain's head only moves on to a row the journal holds, with that row's hash: a head written back
// to an earlier row, or to a hash no row has, is refused, as is taking it away.
constexpr const char* ChainEncodingStep() {
  return R"sql(
CREATE TABLE chain_encoding (
  encoding  INTEGER PRIMARY KEY,  -- ChainEncoding
  first_seq INTEGER NOT NULL      -- the first row hashed in it
);
INSERT INTO chain_encoding (encoding, first_seq)
  SELECT 2, 1 + max(coalesce((SELECT max(seq) FROM line), 0),
                    coalesce((SELECT max(seq) FROM traffic), 0));
CREATE TRIGGER chain_encoding_kept_on_update BEFORE UPDATE ON chain_encoding
  BEGIN SELECT RAISE(ABORT, 'the journal keeps the encodings of its chain'); END;
CREATE TRIGGER chain_encoding_kept_on_delete BEFORE DELETE ON chain_encoding
  BEGIN SELECT RAISE(ABORT, 'the journal keeps the encodings of its chain'); END;
CREATE TRIGGER chain_head_on_a_row_on_insert BEFORE INSERT ON chain_head
  WHEN new.hash IS NOT (SELECT hash FROM line WHERE seq = new.seq
                        UNION ALL SELECT hash FROM traffic WHERE seq = new.seq)
  BEGIN SELECT RAISE(ABORT, 'the chain''s head is the last row written'); END;
CREATE TRIGGER chain_head_on_a_row_on_update BEFORE UPDATE ON chain_head
  WHEN new.seq < old.seq
    OR new.hash IS NOT (SELECT hash FROM line WHERE seq = new.seq
                        UNION ALL SELECT hash FROM traffic WHERE seq = new.seq)
  BEGIN SELECT RAISE(ABORT, 'the chain''s head only moves on to the last row written'); END;
CREATE TRIGGER chain_head_kept_on_delete BEFORE DELETE ON chain_head
  BEGIN SELECT RAISE(ABORT, 'the journal keeps the head of its chain'); END;
)sql";
}

// The steps from one version to the next: kUpgrades[v - 1] makes a journal of version v one of
// version v + 1. Each runs in the transaction that sets the new version.
inline constexpr const char* kUpgrades[] = {
    // 2: what each line was printed for and how a sale was paid, so that a report can tell paid
    // sales from open ones and payment kinds apart; demonstration sales are marked. A receipt of
    // an older journal is paid when its change was shown or a tender left nothing due; the
    // lines' operations are what their amounts tell (a correction then reads as an adjustment).
    R"sql(
ALTER TABLE line ADD COLUMN operation TEXT
  CHECK (operation IN ('item', 'adjustment', 'correction', 'payment'));
ALTER TABLE line ADD COLUMN payment TEXT CHECK (payment IN ('cash', 'check', 'other'));
ALTER TABLE line ADD COLUMN demonstration INTEGER NOT NULL DEFAULT 0;
ALTER TABLE receipt ADD COLUMN paid INTEGER NOT NULL DEFAULT 0;
ALTER TABLE receipt ADD COLUMN demonstration INTEGER NOT NULL DEFAULT 0;
UPDATE line SET operation = CASE
  WHEN amount_use = 'tender' THEN 'payment'
  WHEN amount_use = 'sale' AND department IS NOT NULL THEN 'item'
  WHEN amount_use = 'sale' THEN 'adjustment' END;
UPDATE receipt SET paid = 1 WHERE change > 0 OR EXISTS (SELECT 1 FROM line
  WHERE line.receipt = receipt.number AND amount_use = 'tender' AND sale_total <= 0);
)sql",
    // 3: the chain.
    ChainUpgrade(),
    // 4: the index of the lines' texts.
    TextSearchStep(),
    // 5: the day figures, counted from the lines it holds once the steps have run.
    DayFiguresStep(),
    // 6: the departments' figures net of the corrections and adjustments that took from them:
    // the day figures are counted afresh from the lines once the steps have run.
    "DELETE FROM day_figure; DELETE FROM figure_day;",
    // 7: the chain's second encoding, and the guard of its head.
    ChainEncodingStep(),
    // 8: receipts broken off (the register went away, or another was chosen, mid-sale): neither
    // paid nor left open. An older journal has none. What forwards the journal finds the
    // receipts a run of rows changed by the row that changed them last.
    R"sql(
ALTER TABLE receipt ADD COLUMN broken_off INTEGER NOT NULL DEFAULT 0;
CREATE INDEX receipt_last_seq ON receipt(last_seq);
)sql",
};
static_assert(std::size(kUpgrades) == kSchemaVersion - 1);

// A print line's columns, in the one order in which the journal and its server write and read
// them (the readers take them by position): its number, its time, and what the line says. The
// time is `at` as it is kept, or as a query asks for it (the server's reads, in milliseconds).
inline std::string LineColumnList(std::string_view at = "at") {
  return "seq, " + std::string(at) +
         ", type, text, receipt, amount, amount_use, department, sale_total, operation, payment, "
         "demonstration";
}
// The chain's columns, which follow a line's where they are written or read.
inline constexpr std::string_view kChainColumns = "prev_hash, hash";

inline constexpr std::string_view kUseSale = "sale";
inline constexpr std::string_view kUseTender = "tender";
inline constexpr std::string_view kDirectionIn = "in";
inline constexpr std::string_view kDirectionOut = "out";

inline std::optional<std::string_view> UseName(AmountUse use) {
  switch (use) {
    case AmountUse::kSale:
      return kUseSale;
    case AmountUse::kTender:
      return kUseTender;
    case AmountUse::kNone:
      break;
  }
  return std::nullopt;
}

inline std::optional<std::string_view> OperationName(LineOperation operation) {
  switch (operation) {
    case LineOperation::kItem:
      return "item";
    case LineOperation::kAdjustment:
      return "adjustment";
    case LineOperation::kCorrection:
      return "correction";
    case LineOperation::kPayment:
      return "payment";
    case LineOperation::kOther:
      break;
  }
  return std::nullopt;
}

inline LineOperation OperationNamed(std::string_view name) {
  for (const LineOperation operation : {LineOperation::kItem, LineOperation::kAdjustment,
                                        LineOperation::kCorrection, LineOperation::kPayment}) {
    if (OperationName(operation) == name) {
      return operation;
    }
  }
  return LineOperation::kOther;
}

inline std::optional<std::string_view> PaymentName(PaymentKind payment) {
  switch (payment) {
    case PaymentKind::kCash:
      return "cash";
    case PaymentKind::kCheck:
      return "check";
    case PaymentKind::kOther:
      return "other";
    case PaymentKind::kNone:
      break;
  }
  return std::nullopt;
}

inline PaymentKind PaymentNamed(std::string_view name) {
  for (const PaymentKind payment : {PaymentKind::kCash, PaymentKind::kCheck, PaymentKind::kOther}) {
    if (PaymentName(payment) == name) {
      return payment;
    }
  }
  return PaymentKind::kNone;
}

inline AmountUse UseNamed(std::string_view name) {
  if (name == kUseSale) {
    return AmountUse::kSale;
  }
  return name == kUseTender ? AmountUse::kTender : AmountUse::kNone;
}

}  // namespace tillview::journal
