/*
 * Checks a journal's hash chain. The rows of its line and traffic tables are merged into one order
 * by sequence number and fed to ChainWalk, which finds missing, inserted and changed rows. At the
 * end the walk is compared with the chain_start and chain_head records read beforehand. The
 * finished report is then checked against head marks kept in a mark file and in the newest daily
 * copy, and, on newer layouts, against the day figures. ChainSummary turns a report into one line
 * of text.
 */
#include "journal/chain_verifier.h"

#include <algorithm>
#include <utility>

#include "journal/figure_check.h"
#include "journal/head_mark.h"
#include "journal/journal_schema.h"
#include "journal/sqlite_connection.h"
#include "journal/stored_rows.h"
#include "words/own_words.h"

namespace tillview::journal {
namespace {

// Example: (5, 5) gives "seq 5" and (5, 9) gives "seq 5..9".
std::string Numbers(std::int64_t first, std::int64_t last) {
  return "seq " + std::to_string(first) + (last > first ? ".." + std::to_string(last) : "");
}

// The faults at one row, said with its number.
constexpr std::string_view kChanged = OWN_WORDS("journal", "seq %1: changed");
constexpr std::string_view kInserted = OWN_WORDS("journal", "seq %1: inserted");

// Whether `row` follows `hash` and its contents still give its own.
bool Follows(const ChainLink& row, const std::optional<ChainHash>& hash) {
  // An empty `hash` never matches, so nothing can follow an unknown hash.
  return hash && row.previous == hash && row.hash && row.recomputed == row.hash;
}

}  // namespace

// Example: a chain started at 101 with 20 older rows before it means the journal should begin at
// seq 81.
ChainWalk::ChainWalk(ChainRecord record) : record_(std::move(record)) {
  if (record_.startSequence) {
    expected_ = *record_.startSequence - record_.unchainedRows;
  }
}

// Each row is judged only when the next one arrives, so JudgeChained can see two rows that share a
// number. Finish judges the last row, with no next row.
void ChainWalk::Take(const ChainLink& link) {
  if (pending_) {
    Judge(*pending_, &link);
  }
  pending_ = link;
}

void ChainWalk::Fault(std::int64_t sequence, std::string_view pattern) {
  report_.faults.push_back(FillIn(OwnWords("journal", pattern), {std::to_string(sequence)}));
}

// Setting troubleBefore_ keeps a following row that does not link from also being blamed as a
// change: the gap already explains the break.
void ChainWalk::Missing(std::int64_t first, std::int64_t last) {
  report_.faults.push_back(
      first == last ? FillIn(OwnWords("journal", "seq %1: missing"), {std::to_string(first)})
                    : FillIn(OwnWords("journal", "seq %1..%2: missing"),
                             {std::to_string(first), std::to_string(last)}));
  troubleBefore_ = true;
}

// The row becomes the chain's latest. The `faulty` flag records whether it was reported itself, so
// an unlinked successor is not reported a second time.
void ChainWalk::Kept(const ChainLink& row, bool faulty) {
  expected_ = row.sequence + 1;
  lastGood_ = row.hash;
  lastGoodSequence_ = row.sequence;
  troubleBefore_ = faulty;
  lastHash_ = row.hash;
}

void ChainWalk::Judge(const ChainLink& row, const ChainLink* next) {
  // The first row judged sets firstSequence. lastSequence is kept as a maximum because inserted
  // rows can arrive out of order.
  if (++report_.rows == 1) {
    report_.firstSequence = row.sequence;
  }
  report_.lastSequence = std::max(report_.lastSequence, row.sequence);
  // Without a chain_start record, numbering is expected to begin at the first row read.
  if (!expected_) {
    expected_ = row.sequence;
  }
  // Rows after the last one the program wrote were written by someone else.
  if (record_.keepsHead && record_.headSequence && row.sequence > *record_.headSequence) {
    Fault(row.sequence, kInserted);
    return;
  }
  // A row counts as chained only when it has both a previous hash and its own hash.
  const bool chained = row.previous && row.hash;
  if (!chained) {
    // Without a hash: a row of an older program's journal, before the chain began; after it
    // began, or under a number already taken, one put in from outside.
    if (report_.chainStart || row.sequence < *expected_ ||
        (record_.startSequence && row.sequence >= *record_.startSequence)) {
      Fault(row.sequence, kInserted);
      return;
    }
    // Example: expected 5 and row 8 give "seq 5..7: missing".
    if (row.sequence > *expected_) {
      Missing(*expected_, row.sequence - 1);
    }
    ++report_.unchainedRows;
    expected_ = row.sequence + 1;
    troubleBefore_ = false;
    return;
  }
  JudgeChained(row, next);
}

void ChainWalk::JudgeChained(const ChainLink& row, const ChainLink* next) {
  const bool begun = report_.chainStart.has_value();
  const bool startsAChain = *row.previous == kChainStart;
  const bool linked = begun ? row.previous == lastGood_ : startsAChain;
  // Of two rows under one number, the one the chain passes over was put in.
  const bool passedOver = next != nullptr && next->sequence == row.sequence && !linked &&
                          Follows(*next, begun ? lastGood_ : std::optional(kChainStart));
  // Inserted rows leave expected_, lastGood_ and troubleBefore_ untouched, so the real chain is
  // judged as if they were absent.
  if (row.sequence < *expected_ || passedOver) {
    Fault(row.sequence, kInserted);
    return;
  }
  if (row.sequence > *expected_) {
    Missing(*expected_, row.sequence - 1);
  }
  if (!begun) {
    report_.chainStart = row.sequence;
  }
  // A changed row is still kept, with its stored hash, so the row after it that links to it is not
  // reported as well.
  if (row.recomputed != row.hash) {
    Fault(row.sequence, kChanged);
    Kept(row, true);
    return;
  }
  if (!linked) {
    if (begun && startsAChain) {
      report_.beganAgain.push_back(row.sequence);  // a journal begun afresh, on a server
    } else if (!troubleBefore_) {
      // The row is whole but does not follow the one before it: that one was changed, its hash
      // made again to fit.
      Fault(begun ? lastGoodSequence_ : row.sequence, kChanged);
    }
  }
  Kept(row, false);
}

// The report is moved out, so Finish is meant to be called once, after the last Take.
ChainReport ChainWalk::Finish() {
  if (pending_) {
    Judge(*pending_, nullptr);
    pending_.reset();
  }
  // A journal with no chained rows gets no head check.
  if (!report_.chainStart) {
    return std::move(report_);
  }
  if (record_.keepsHead && (!record_.headSequence || !record_.headHash)) {
    report_.faults.push_back(
        OwnWords("journal", "the chain's last row is not recorded (chain_head is missing)"));
    return std::move(report_);
  }
  // Example: the head recorded at 120 with rows kept up to 117 gives "seq 118..120: missing".
  const std::int64_t lastKept = expected_.value_or(1) - 1;
  if (record_.headSequence && *record_.headSequence > lastKept) {
    Missing(lastKept + 1, *record_.headSequence);
  } else if (record_.headHash && lastHash_ != record_.headHash && !troubleBefore_) {
    Fault(*record_.headSequence, kChanged);
  }
  return std::move(report_);
}

std::string ChainSummary(const ChainReport& report) {
  // The summary lists the row count and range, where the chain starts, how many unchained rows
  // come before it, and each place a chain began afresh.
  if (report.rows == 0) {
    return OwnWords("journal", "no rows yet");
  }
  std::string summary =
      FillIn(OwnWords("journal", "%1 rows, %2"),
             {std::to_string(report.rows), Numbers(report.firstSequence, report.lastSequence)});
  if (!report.chainStart) {
    return summary + "; " + OwnWords("journal", "no chain yet (rows of an older Tillview)");
  }
  summary += "; " + FillIn(OwnWords("journal", "the chain is whole from seq %1"),
                           {std::to_string(*report.chainStart)});
  if (report.unchainedRows > 0) {
    summary += "; " + FillIn(OwnWords("journal",
                                      "%1 rows before it were kept by an older Tillview without a "
                                      "chain and are not vouched for"),
                             {std::to_string(report.unchainedRows)});
  }
  for (const std::int64_t again : report.beganAgain) {
    summary += "; " + FillIn(OwnWords("journal", "a chain began afresh at seq %1"),
                             {std::to_string(again)});
  }
  return summary;
}

namespace {

// Rows numbered from the recorded first sequence onward were hashed over the kept columns; earlier
// rows used the first encoding.
bool OfSecondEncoding(std::int64_t sequence, const ChainRecord& record) {
  return record.keptColumnsFrom && sequence >= *record.keptColumnsFrom;
}

// The row a query of kLineColumns (or kTrafficColumns) stands on, its hash made again in the
// encoding it was written in.
ChainLink LinkOfRow(const Statement& row, ChainRowKind kind, const ChainRecord& record) {
  // These are the query column indexes where the two stored hashes begin: 12 for line rows and 4
  // for traffic rows.
  const int hashes = kind == ChainRowKind::kLine ? 12 : 4;
  ChainLink link{
      row.Int(0), ChainHashFrom(row.TextView(hashes)), ChainHashFrom(row.TextView(hashes + 1)), {}};
  // Without a previous hash, `recomputed` stays empty and Judge treats the row as unchained.
  if (!link.previous) {
    return link;
  }
  if (OfSecondEncoding(link.sequence, record)) {
    link.recomputed = ChainHashOfColumns(*link.previous, kind, KeptColumnsIn(row, kind));
  } else if (kind == ChainRowKind::kLine) {
    link.recomputed = FirstEncodingHashOf(*link.previous, LineRowOf(row));
  } else {
    link.recomputed = FirstEncodingHashOf(*link.previous, TrafficRowOf(row));
  }
  return link;
}

// The head is looked up only if reading chain_start succeeded. Any result other than a row or
// done, from either query, fails the whole read with the connection's error. keptColumnsFrom is
// read only in layouts that record encodings.
bool ReadRecord(Connection& connection, ChainRecord& record, std::string& problem) {
  record.keepsHead = true;
  Statement start(connection.Handle(),
                  "SELECT seq, unchained_rows FROM chain_start ORDER BY seq LIMIT 1");
  Statement head(connection.Handle(), "SELECT seq, hash FROM chain_head WHERE id = 1");
  int code = start.Step();
  if (code == SQLITE_ROW) {
    record.startSequence = start.Int(0);
    record.unchainedRows = start.Int(1);
  }
  if (code == SQLITE_ROW || code == SQLITE_DONE) {
    code = head.Step();
  }
  if (code == SQLITE_ROW) {
    record.headSequence = head.Int(0);
    record.headHash = ChainHashFrom(head.Text(1));
  }
  if (code != SQLITE_ROW && code != SQLITE_DONE) {
    problem = FillIn(OwnWords("journal", "cannot read the chain's start and head: %1"),
                     {connection.LastError()});
    return false;
  }
  if (connection.QueryInt("PRAGMA user_version").value_or(0) >= kChainEncodingVersion) {
    record.keptColumnsFrom =
        connection.QueryInt("SELECT first_seq FROM chain_encoding WHERE encoding = " +
                            std::to_string(static_cast<int>(ChainEncoding::kKeptColumns)));
  }
  return true;
}

// The hash the journal keeps for row `sequence`, if it holds the row.
std::optional<ChainHash> HashOfRow(Connection& connection, std::int64_t sequence) {
  Statement row(connection.Handle(),
                "SELECT hash FROM line WHERE seq = ?1 UNION ALL SELECT hash FROM traffic WHERE "
                "seq = ?1");
  row.Bind(1, sequence);
  if (row.Step() != SQLITE_ROW) {
    return std::nullopt;
  }
  // A row that is present but whose hash cannot be parsed still counts as present, so a mismatch
  // with the mark is reported as changed rather than missing.
  return ChainHashFrom(row.TextView(0)).value_or(ChainHash{});
}

// Both marks can lead to the same fault, and this keeps it from being listed twice.
void AddOnce(std::vector<std::string>& faults, std::string fault) {
  if (std::find(faults.begin(), faults.end(), fault) == faults.end()) {
    faults.push_back(std::move(fault));
  }
}

// The journal's rows against a mark of its head kept elsewhere (`where`): the marked row must be
// there with the hash it had. A mark of rows before the journal's first was made of a journal
// moved aside since, and says nothing of this one.
void CompareWithMark(Connection& connection, const HeadMark& mark, const std::string& where,
                     ChainReport& report) {
  if (report.rows > 0 && mark.sequence < report.firstSequence) {
    return;
  }
  const std::optional<ChainHash> kept = HashOfRow(connection, mark.sequence);
  if (kept && *kept == mark.hash) {
    return;
  }
  // Example: with rows up to 200 and an absent mark at 203, the fault is "seq 201..203: missing";
  // in an empty journal the range starts at 1.
  const std::int64_t firstGone = report.rows > 0 ? report.lastSequence + 1 : 1;
  // A marked row that is absent but numbered within the rows read falls through to the "changed"
  // fault below.
  if (!kept && mark.sequence >= firstGone) {
    AddOnce(report.faults,
            mark.sequence == firstGone
                ? FillIn(OwnWords("journal", "seq %1: missing (the head kept in %2 is seq %1)"),
                         {std::to_string(firstGone), where})
                : FillIn(OwnWords("journal", "seq %1..%2: missing (the head kept in %3 is seq %2)"),
                         {std::to_string(firstGone), std::to_string(mark.sequence), where}));
    return;
  }
  AddOnce(report.faults,
          FillIn(OwnWords("journal", "seq %1: changed (the head kept in %2 has another hash)"),
                 {std::to_string(mark.sequence), where}));
}

// Either place may be empty, and that check is then skipped.
void CompareWithMarks(Connection& connection, const HeadMarkPlaces& places, ChainReport& report) {
  if (!places.markFile.empty()) {
    if (const std::optional<HeadMark> mark = ReadHeadMark(places.markFile)) {
      CompareWithMark(connection, *mark, places.markFile.string(), report);
    }
  }
  if (!places.dailyCopies.empty()) {
    if (const auto copy = NewestDailyCopy(places.dailyCopies)) {
      if (const std::optional<HeadMark> mark = HeadOfJournalCopy(*copy)) {
        CompareWithMark(connection, *mark, copy->string(), report);
      }
    }
  }
}

}  // namespace

bool VerifyJournalFile(const std::filesystem::path& file, ChainReport& report, std::string& problem,
                       const std::filesystem::path& dailyCopies) {
  std::error_code error;
  // A pipe, a directory or a missing path is refused here, before SQLite opens anything.
  if (!std::filesystem::is_regular_file(file, error)) {
    problem = FillIn(OwnWords("journal", "there is no journal %1"), {file.string()});
    return false;
  }
  Connection connection;
  if (connection.Open(file, SQLITE_OPEN_READONLY) != SQLITE_OK) {
    problem = FillIn(OwnWords("journal", "cannot open %1"), {file.string()});
    return false;
  }
  return VerifyJournal(connection, file.string(), report, problem,
                       {HeadMarkFileFor(file), dailyCopies});
}

bool VerifyJournal(Connection& connection, const std::string& name, ChainReport& report,
                   std::string& problem, const HeadMarkPlaces& marks) {
  if (!connection.IsOpen()) {
    problem = FillIn(OwnWords("journal", "the journal %1 is not open"), {name});
    return false;
  }
  // The version is read first but used only after the application id has proven the file to be a
  // journal.
  const std::int64_t version = connection.QueryInt("PRAGMA user_version").value_or(0);
  if (connection.QueryInt("PRAGMA application_id").value_or(0) != kApplicationId) {
    problem = FillIn(OwnWords("journal", "%1 is not a Tillview journal"), {name});
    return false;
  }
  if (version < kChainVersion) {
    problem = FillIn(OwnWords("journal",
                              "%1 is of an older Tillview's layout (%2) and has no chain yet: "
                              "Tillview adds one when it next opens the journal"),
                     {name, std::to_string(version)});
    return false;
  }
  // The transaction lives until the function returns, so it covers every query below.
  const ReadTransaction snapshot(connection);
  ChainRecord record;
  if (!snapshot.Begun() || !ReadRecord(connection, record, problem)) {
    // A problem already set by ReadRecord is kept; otherwise the message is a general one.
    problem = problem.empty() ? FillIn(OwnWords("journal", "cannot read %1"), {name}) : problem;
    return false;
  }
  ChainWalk walk(record);
  Statement lines(connection.Handle(), std::string(kLineColumns) + "ORDER BY seq");
  Statement traffic(connection.Handle(), std::string(kTrafficColumns) + "ORDER BY seq");
  int lineCode = lines.Step();
  int trafficCode = traffic.Step();
  // The two tables share one numbering: their rows are taken in its order, a line before an item
  // of traffic under the same number.
  while (lineCode == SQLITE_ROW || trafficCode == SQLITE_ROW) {
    if (lineCode == SQLITE_ROW && (trafficCode != SQLITE_ROW || lines.Int(0) <= traffic.Int(0))) {
      walk.Take(LinkOfRow(lines, ChainRowKind::kLine, record));
      lineCode = lines.Step();
    } else {
      walk.Take(LinkOfRow(traffic, ChainRowKind::kTraffic, record));
      trafficCode = traffic.Step();
    }
  }
  // The loop also stops on an error code, so anything other than done on either table means the
  // read failed.
  if (lineCode != SQLITE_DONE || trafficCode != SQLITE_DONE) {
    problem = FillIn(OwnWords("journal", "cannot read %1: %2"), {name, connection.LastError()});
    return false;
  }
  report = walk.Finish();
  // The marks are compared after Finish because CompareWithMark needs the report's first and last
  // sequence numbers.
  CompareWithMarks(connection, marks, report);
  if (version >= kDayFiguresVersion) {
    // Disagreements with the day figures are added to report.faults; only a failed read makes the
    // whole check fail.
    if (const int code = CheckFiguresAgainstLines(connection.Handle(), report.faults);
        code != SQLITE_OK) {
      problem = FillIn(OwnWords("journal", "cannot read %1: %2"), {name, connection.LastError()});
      return false;
    }
  }
  return true;
}

}  // namespace tillview::journal
