#include "server/server_chain.h"

#include "journal/journal_schema.h"
#include "journal/sqlite_connection.h"
#include "server/server_schema.h"
#include "words/own_words.h"

namespace tillview::server {
namespace {

// A till's lines and traffic in the order of their numbers, a line before an item of traffic
// under the same number; the traffic's direction stands in the column of a line's amount use.
// Times are read to the microsecond, which the server keeps and a till never writes.
const std::string kRowsOfTheTill =
    "SELECT 0 AS kind, " + journal::LineColumnList("(extract(epoch FROM at) * 1000000)::bigint") +
    ", " + std::string(journal::kChainColumns) + R"sql(
  FROM tillview.line WHERE till = $1
UNION ALL
SELECT 1, seq, (extract(epoch FROM at) * 1000000)::bigint, NULL, text, NULL, NULL, direction,
       NULL, NULL, NULL, NULL, NULL, prev_hash, hash
  FROM tillview.traffic WHERE till = $1
ORDER BY seq, kind
)sql";

// The words after the server's name when it did not answer as asked.
std::string CannotBeRead(const PgResult& result) {
  return FillIn(OwnWords("journal server", "cannot be read: %1"), {result.Problem()});
}

journal::ChainValue IntegerOrNull(const PgResult& row, int column) {
  return row.IsNull(0, column) ? journal::ChainValue::Null()
                               : journal::ChainValue::Integer(row.Int(0, column));
}

journal::ChainValue TextOrNull(const PgResult& row, int column) {
  return row.IsNull(0, column) ? journal::ChainValue::Null()
                               : journal::ChainValue::Bytes(row.Bytes(0, column));
}

// A time as the till's journal keeps it; one the till never wrote (not to the millisecond) as
// foreign.
journal::ChainValue TimeOf(std::int64_t microseconds) {
  if (microseconds % 1000 != 0) {
    return journal::ChainValue::Foreign(0, std::to_string(microseconds));
  }
  return journal::ChainValue::Bytes(journal::FormatUtc(microseconds / 1000));
}

// A row's columns as the till wrote them in its own journal (journal_chain.h): the server's types
// hold only what a till's journal holds in each column.
journal::ChainColumns KeptColumnsOfRow(const PgResult& row, bool isLine) {
  using journal::ChainValue;
  const ChainValue sequence = ChainValue::Integer(row.Int(0, 1));
  const ChainValue at = TimeOf(row.Int(0, 2));
  if (!isLine) {
    return {sequence, at, ChainValue::Bytes(row.Text(0, 7)), ChainValue::Bytes(row.Bytes(0, 4))};
  }
  return {sequence,
          at,
          ChainValue::Bytes(row.Bytes(0, 3)),
          ChainValue::Bytes(row.Bytes(0, 4)),
          IntegerOrNull(row, 5),
          IntegerOrNull(row, 6),
          TextOrNull(row, 7),
          IntegerOrNull(row, 8),
          ChainValue::Integer(row.Int(0, 9)),
          TextOrNull(row, 10),
          TextOrNull(row, 11),
          ChainValue::Integer(row.Text(0, 12) == "t" ? 1 : 0)};
}

// The hash of a row of the first encoding, from the row as the till read it.
journal::ChainHash FirstEncodingHashOfRow(const PgResult& row, const journal::ChainHash& previous,
                                          bool isLine) {
  const std::int64_t sequence = row.Int(0, 1);
  const journal::UtcMillis at = row.Int(0, 2) / 1000;
  if (!isLine) {
    const journal::TrafficRow traffic{sequence,        at, row.Text(0, 7) == journal::kDirectionIn,
                                      row.Bytes(0, 4), {}, {}};
    return journal::FirstEncodingHashOf(previous, traffic);
  }
  journal::LineRow line;
  line.sequence = sequence;
  line.at = at;
  const std::string type = row.Bytes(0, 3);
  line.typeLetter = type.empty() ? ' ' : type[0];
  line.text = row.Bytes(0, 4);
  line.receipt = row.OptionalInt(0, 5);
  line.use = row.IsNull(0, 7) ? AmountUse::kNone : journal::UseNamed(row.Text(0, 7));
  line.amount = row.Int(0, 6);
  line.department = row.OptionalInt(0, 8);
  line.saleTotal = row.Int(0, 9);
  line.operation = journal::OperationNamed(row.Text(0, 10));
  line.payment = journal::PaymentNamed(row.Text(0, 11));
  line.demonstration = row.Text(0, 12) == "t";
  return journal::FirstEncodingHashOf(previous, line);
}

// Walks one till's rows. A till's journal hashes its rows in the first encoding up to the row
// its chain_encoding names and in the second from there on; the server takes that row to be the
// first whose hash the second encoding gives, and after it no row of the first is whole.
class TillRows {
 public:
  explicit TillRows(journal::ChainRecord record) : walk_(std::move(record)) {}

  void Take(const PgResult& row) {
    journal::ChainLink link;
    link.sequence = row.Int(0, 1);
    link.previous = journal::ChainHashFrom(row.Bytes(0, 13));
    link.hash = journal::ChainHashFrom(row.Bytes(0, 14));
    if (link.previous) {
      const bool isLine = row.Int(0, 0) == 0;
      link.recomputed = journal::ChainHashOfColumns(
          *link.previous, isLine ? journal::ChainRowKind::kLine : journal::ChainRowKind::kTraffic,
          KeptColumnsOfRow(row, isLine));
      if (link.recomputed == link.hash) {
        secondEncodingBegun_ = true;
      } else if (!secondEncodingBegun_) {
        link.recomputed = FirstEncodingHashOfRow(row, *link.previous, isLine);
      }
    }
    walk_.Take(link);
  }
  journal::ChainReport Finish() { return walk_.Finish(); }

 private:
  journal::ChainWalk walk_;
  bool secondEncodingBegun_ = false;
};

// What the server's figures say of a till beside its rows: the last row its receipts' figures
// name, whether it holds any figure of the till, and whether its day figures count the sales its
// receipts' figures hold paid (taking a sale's lines and receipt figures away leaves its day
// figures as they were).
const char* const kFiguresOfTheTill = R"sql(
SELECT (SELECT max(last_seq) FROM tillview.receipt_figures WHERE till = $1),
       EXISTS (SELECT FROM tillview.receipt_figures WHERE till = $1)
         OR EXISTS (SELECT FROM tillview.day_figure WHERE till = $1),
       (SELECT coalesce(sum(count), 0) FROM tillview.day_figure WHERE till = $1 AND kind = 9)
         = (SELECT count(*) FROM tillview.receipt WHERE till = $1 AND paid
                                                   AND NOT demonstration)
)sql";

void CompareWithFigures(const PgResult& figures, journal::ChainReport& report) {
  if (report.rows == 0 && figures.Text(0, 1) == "t") {
    report.faults.push_back(OwnWords(
        "journal server", "rows gone: the server holds figures of this till but none of its rows"));
  }
  if (figures.Text(0, 2) != "t") {
    report.faults.push_back(
        OwnWords("journal server",
                 "figures differ: the day figures count other paid sales than the receipts"));
  }
}

// The server's rows of a till against the till's own mark of them.
bool CompareWithOwnMark(PgSession& session, PgSession::Duration silence, const ForwardedMark& own,
                        journal::ChainReport& report, std::string& problem) {
  const PgResult kept = session.Run(
      "SELECT hash FROM tillview.line WHERE till = $1 AND seq = $2 UNION ALL SELECT hash FROM "
      "tillview.traffic WHERE till = $1 AND seq = $2",
      PgParams().Text(own.till).Int(own.head.sequence), silence);
  if (!kept.Ok()) {
    problem = CannotBeRead(kept);
    return false;
  }
  if (kept.Rows() > 0 && journal::ChainHashFrom(kept.Bytes(0, 0)) == own.head.hash) {
    return true;
  }
  const std::int64_t firstGone = report.rows > 0 ? report.lastSequence + 1 : 1;
  if (kept.Rows() == 0 && own.head.sequence >= firstGone) {
    report.faults.push_back(
        own.head.sequence == firstGone
            ? FillIn(OwnWords("journal server",
                              "seq %1: missing (the till's journal %2 says it sent it)"),
                     {std::to_string(firstGone), own.where})
            : FillIn(OwnWords("journal server",
                              "seq %1..%2: missing (the till's journal %3 says it sent them)"),
                     {std::to_string(firstGone), std::to_string(own.head.sequence), own.where}));
  } else {
    report.faults.push_back(
        FillIn(OwnWords("journal server",
                        "seq %1: changed (the till's journal %2 sent it with another hash)"),
               {std::to_string(own.head.sequence), own.where}));
  }
  return true;
}

}  // namespace

std::optional<ForwardedMark> ReadForwardedMark(const std::filesystem::path& journalFile,
                                               const std::string& place, const std::string& till) {
  journal::Connection connection;
  if (connection.Open(journalFile, SQLITE_OPEN_READONLY) != SQLITE_OK) {
    return std::nullopt;
  }
  journal::Statement mark(connection.Handle(),
                          "SELECT forwarded.last_seq, coalesce(line.hash, traffic.hash) FROM "
                          "forwarded LEFT JOIN line ON line.seq = forwarded.last_seq LEFT JOIN "
                          "traffic ON traffic.seq = forwarded.last_seq WHERE server = ?1");
  mark.BindText(1, place);
  if (mark.Step() != SQLITE_ROW || mark.Int(0) <= 0) {
    return std::nullopt;
  }
  const std::optional<journal::ChainHash> hash = journal::ChainHashFrom(mark.TextView(1));
  if (!hash) {
    return std::nullopt;  // a row kept before the chain
  }
  return ForwardedMark{till, {mark.Int(0), *hash}, journalFile.string()};
}

bool VerifyServerChains(PgSession& session, const std::string& till, PgSession::Duration silence,
                        std::vector<TillChain>& chains, std::string& problem,
                        const std::optional<ForwardedMark>& own) {
  const PgResult layout = session.Run("SELECT version FROM tillview.schema_version", silence);
  const int version = layout.Ok() && layout.Rows() > 0 ? static_cast<int>(layout.Int(0, 0)) : 0;
  if (version != kServerSchemaVersion) {
    problem = !layout.Ok() ? CannotBeRead(layout)
              : version > kServerSchemaVersion
                  ? OwnWords("journal server", "holds the tables of a newer Tillview")
                  : OwnWords("journal server",
                             "holds no journal with a chain (run --journal-setup to bring it up "
                             "to date)");
    return false;
  }
  const PgResult tills =
      session.Run("SELECT name FROM tillview.till WHERE $1 = '' OR name = $1 ORDER BY name",
                  PgParams().Text(till), silence);
  if (!tills.Ok()) {
    problem = CannotBeRead(tills);
    return false;
  }
  if (!till.empty() && tills.Rows() == 0) {
    problem = FillIn(OwnWords("journal server", "holds no till named \"%1\""), {till});
    return false;
  }
  chains.clear();
  for (int index = 0; index < tills.Rows(); ++index) {
    const std::string name = tills.Text(index, 0);
    // The receipts' figures name the last line of each receipt: the last of them must be there.
    const PgResult figures = session.Run(kFiguresOfTheTill, PgParams().Text(name), silence);
    if (!figures.Ok()) {
      problem = CannotBeRead(figures);
      return false;
    }
    journal::ChainRecord record;
    record.headSequence = figures.OptionalInt(0, 0);
    TillRows rows(record);
    const PgResult read = session.RunEachRow(kRowsOfTheTill, PgParams().Text(name), silence,
                                             [&](const PgResult& row) { rows.Take(row); });
    if (!read.Ok()) {
      problem = CannotBeRead(read);
      return false;
    }
    journal::ChainReport report = rows.Finish();
    CompareWithFigures(figures, report);
    if (own && own->till == name && !CompareWithOwnMark(session, silence, *own, report, problem)) {
      return false;
    }
    chains.push_back({name, std::move(report)});
  }
  return true;
}

}  // namespace tillview::server
