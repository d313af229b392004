/*
 * Reads the server's copy of the journal for the journal window and the export, shaping each
 * answer into the local journal's row types. Open connects, accepts only a schema_version equal to
 * this program's layout, and keeps a cancel handle. Most queries then go through Ask, which sets
 * problem_ from that answer, so Problem() tells of the latest query only. The chosen till reaches
 * each query through WithTill, which appends it as the parameter that OfTheTill names. Interrupt
 * ends the session's waits and posts a server-side cancel onto a separate worker.
 */
#include "server/server_reader.h"

#include <unordered_map>
#include <utility>

#include "journal/day_figures.h"
#include "journal/journal_schema.h"
#include "journal/period_report.h"
#include "server/server_chain.h"
#include "server/server_schema.h"
#include "words/own_words.h"

namespace tillview::server {
namespace {

using journal::LineRow;
using journal::LocalDate;
using journal::ReceiptRow;
using journal::UtcMillis;

// A moment of the server as the journal counts it: milliseconds since 1970, UTC.
std::string Millis(const std::string& column) {
  // The cast to bigint lets the row readers take a moment with Int, like any integer column.
  return "(extract(epoch FROM " + column + ") * 1000)::bigint";
}

// Rows of the till chosen in parameter $n: an empty name chooses every till.
std::string OfTheTill(int parameter) {
  // With parameter 3 this gives "($3 = '' OR till = $3)". WithTill must therefore put the till
  // name at exactly that position, after the query's own parameters.
  const std::string till = "$" + std::to_string(parameter);
  return "(" + till + " = '' OR till = " + till + ")";
}

// LineOf reads these columns by position: till at 0, then the journal's columns, with the moment
// converted through Millis at 2.
const std::string kLineColumns =
    "SELECT till, " + journal::LineColumnList(Millis("at")) + " FROM tillview.line ";

bool IsTrue(const PgResult& rows, int row, int column) {
  // PostgreSQL's text form of a boolean is "t" or "f"; any other text, NULL included, counts as
  // false here.
  return rows.Text(row, column) == "t";
}

LineRow LineOf(const PgResult& rows, int row) {
  LineRow line;
  line.till = rows.Text(row, 0);
  line.sequence = rows.Int(row, 1);
  line.at = rows.Int(row, 2);
  // The type is read as bytes, and an empty value becomes a blank letter rather than an index past
  // the end.
  const std::string type = rows.Bytes(row, 3);
  line.typeLetter = type.empty() ? ' ' : type[0];
  line.text = rows.Bytes(row, 4);
  line.receipt = rows.OptionalInt(row, 5);
  // A NULL amount in column 6 means the line has no use, whatever column 7 says.
  line.use = rows.IsNull(row, 6) ? AmountUse::kNone : journal::UseNamed(rows.Text(row, 7));
  line.amount = rows.Int(row, 6);
  line.department = rows.OptionalInt(row, 8);
  line.saleTotal = rows.Int(row, 9);
  line.operation = journal::OperationNamed(rows.Text(row, 10));
  line.payment = journal::PaymentNamed(rows.Text(row, 11));
  line.demonstration = IsTrue(rows, row, 12);
  return line;
}

// Parameters $1 and $2 are the UTC moments at which this PC's local day and the next one begin.
// The half-open range between them also covers a day of 23 or 25 hours.
PgParams DayBounds(LocalDate day) {
  PgParams params;
  params.Text(journal::FormatUtcBound(journal::StartOfLocalDay(day)))
      .Text(journal::FormatUtcBound(journal::StartOfLocalDay(journal::NextDay(day))));
  return params;
}

// A LIKE pattern of the lines whose folded text holds the folded bytes of parameter $2, its own
// wildcards taken as they are: an index of trigrams serves it.
const std::string kContaining =
    "'%' || replace(replace(replace(tillview.fold1252($2::bytea), '\\', '\\\\'), '%', '\\%'), "
    "'_', '\\_') || '%'";

// The days from `from` to `to` as parameters $1 and $2.
PgParams Days(LocalDate from, LocalDate to) {
  PgParams params;
  params.Text(journal::FormatLocalDate(from)).Text(journal::FormatLocalDate(to));
  return params;
}

// Day figures of the days $1 to $2 (sales begun and lines printed then) of the till chosen in $3.
const std::string kFiguresOfTheDays =
    " FROM tillview.day_figure AS figure WHERE sale_day BETWEEN $1::date AND $2::date "
    "AND line_day BETWEEN $1::date AND $2::date AND " +
    OfTheTill(3);

// The kinds keyed by a receipt's number, which only a till's name makes one receipt's.
const std::string kKindsOfOneReceipt =
    "(" + std::to_string(static_cast<int>(journal::FigureKind::kPaidAcrossDays)) + ", " +
    std::to_string(static_cast<int>(journal::FigureKind::kOpen)) + ")";

}  // namespace

// One wait serves both connecting and answering.
ServerJournalReader::ServerJournalReader(ServerAddress server, PgSession::Duration silence)
    : ServerJournalReader(std::move(server), silence, silence) {}

ServerJournalReader::ServerJournalReader(ServerAddress server, PgSession::Duration silence,
                                         PgSession::Duration connectSilence)
    : server_(std::move(server)), silence_(silence), connectSilence_(connectSilence) {}

ServerJournalReader::~ServerJournalReader() {
  // Frees a handle that no Interrupt took; the exchange leaves nullptr, so it is never freed
  // twice.
  if (PGcancel* cancel = cancel_.exchange(nullptr)) {
    PQfreeCancel(cancel);
  }
}

void ServerJournalReader::Interrupt() {
  session_.Interrupt();
  // Only the first call gets a handle out of the atomic exchange; later calls only interrupt the
  // session. The posted task owns the handle and frees it after PQcancel, and the failure text in
  // `words` is dropped.
  if (PGcancel* cancel = cancel_.exchange(nullptr)) {
    canceller_.Post([cancel] {
      char words[256];
      PQcancel(cancel, words, sizeof words);
      PQfreeCancel(cancel);
    });
  }
}

bool ServerJournalReader::Open(std::string& problem) {
  PgSession::ConnectFailure failure;
  if (!session_.Connect(server_.connection, connectSilence_, failure)) {
    problem = FillIn(OwnWords("journal server", "cannot connect to the journal server %1: %2"),
                     {server_.shown, failure.words});
    return false;
  }
  // A failed query and an empty table both give version 0; layout.Ok() below tells the two apart
  // in the words.
  const PgResult layout = session_.Run("SELECT version FROM tillview.schema_version", silence_);
  const int version = layout.Ok() && layout.Rows() > 0 ? static_cast<int>(layout.Int(0, 0)) : 0;
  // Any other layout, older ones too, is refused and the session closed: this reader never changes
  // the layout.
  if (version != kServerSchemaVersion) {
    problem = version > kServerSchemaVersion
                  ? FillIn(OwnWords("journal server",
                                    "the journal server %1 holds the tables of a newer Tillview"),
                           {server_.shown})
              : layout.Ok()
                  ? FillIn(OwnWords("journal server", "the journal server %1 holds no journal yet"),
                           {server_.shown})
                  : FillIn(OwnWords("journal server", "the journal server %1 cannot be read: %2"),
                           {server_.shown, layout.Problem()});
    session_.Close();
    return false;
  }
  // Each successful Open makes a new cancel handle and frees one left from an earlier Open.
  if (PGcancel* old = cancel_.exchange(session_.NewCancel())) {
    PQfreeCancel(old);
  }
  problem_.clear();
  return true;
}

PgResult ServerJournalReader::Ask(const std::string& sql, const PgParams& params) {
  PgResult answer = session_.Run(sql, params, silence_);
  // Every answer replaces problem_, so a success clears an earlier failure. A failed answer is
  // still returned, and callers go on to read its rows without checking Ok.
  problem_ = answer.Ok() ? "" : "the journal server " + server_.shown + ": " + answer.Problem();
  return answer;
}

PgParams ServerJournalReader::WithTill(PgParams params) const {
  // Appended last, so a query's till parameter is one past its own: DayBounds gives two, hence
  // OfTheTill(3).
  params.Text(till_);
  return params;
}

std::vector<std::string> ServerJournalReader::Tills() {
  std::vector<std::string> tills;
  const PgResult rows = Ask("SELECT name FROM tillview.till ORDER BY name", PgParams());
  for (int row = 0; row < rows.Rows(); ++row) {
    tills.push_back(rows.Text(row, 0));
  }
  return tills;
}

std::vector<ReceiptRow> ServerJournalReader::ReceiptsOf(LocalDate day) {
  std::vector<ReceiptRow> receipts;
  // started_at decides the day, so a receipt begun before midnight and ended after it belongs to
  // the day it began. The initializer below fills ReceiptRow from columns 0 to 10 in order.
  const PgResult rows =
      Ask("SELECT number, " + Millis("started_at") + ", " + Millis("ended_at") +
              ", total, tendered, change, last_seq, till, paid, demonstration, broken_off "
              "FROM tillview.receipt "
              "WHERE started_at >= $1::timestamptz AND started_at < $2::timestamptz AND " +
              OfTheTill(3) + " ORDER BY started_at, till, number",
          WithTill(DayBounds(day)));
  for (int row = 0; row < rows.Rows(); ++row) {
    receipts.push_back({rows.Int(row, 0), rows.Int(row, 1), rows.Int(row, 2), rows.Int(row, 3),
                        rows.Int(row, 4), rows.Int(row, 5), rows.Int(row, 6), rows.Text(row, 7),
                        IsTrue(rows, row, 8), IsTrue(rows, row, 9), IsTrue(rows, row, 10)});
  }
  return receipts;
}

std::vector<LineRow> ServerJournalReader::LinesOf(const std::string& till, std::int64_t receipt) {
  std::vector<LineRow> lines;
  // The till passed in, not till_, is matched, since receipt numbers repeat across tills.
  const PgResult rows = Ask(kLineColumns + "WHERE till = $1 AND receipt = $2 ORDER BY seq",
                            PgParams().Text(till).Int(receipt));
  for (int row = 0; row < rows.Rows(); ++row) {
    lines.push_back(LineOf(rows, row));
  }
  return lines;
}

void ServerJournalReader::ForEachLine(UtcMillis from, UtcMillis to,
                                      const std::function<void(const LineRow&)>& take) {
  // Row by row as they come: an export of a year of a chain's tills needs no room for them all.
  const PgResult outcome = session_.RunEachRow(
      kLineColumns + "WHERE at >= $1::timestamptz AND at < $2::timestamptz AND " + OfTheTill(3) +
          " ORDER BY till, seq",
      WithTill(PgParams().Text(journal::FormatUtcBound(from)).Text(journal::FormatUtcBound(to))),
      silence_, [&take](const PgResult& row) { take(LineOf(row, 0)); });
  // RunEachRow hands over each row as a one-row result, hence LineOf(row, 0). This path bypasses
  // Ask, so problem_ is set here.
  problem_ = outcome.Ok() ? "" : "the journal server " + server_.shown + ": " + outcome.Problem();
}

std::vector<LineRow> ServerJournalReader::Search(std::string_view typed, std::size_t most) {
  std::vector<LineRow> lines;
  // An empty text would make the pattern '%%' and match every line; instead no lines are returned
  // without asking.
  if (typed.empty()) {
    return lines;
  }
  // $1 matches an amount equal to the typed text read as an amount, $2 the folded text inside a
  // line, and $3 the limit; the till lands at $4. The newest lines come first.
  const PgResult rows =
      Ask(kLineColumns + "WHERE (amount = $1 OR tillview.fold1252(text) LIKE " + kContaining +
              ") AND " + OfTheTill(4) + " ORDER BY at DESC, till, seq DESC LIMIT $3",
          WithTill(PgParams()
                       .Int(journal::AmountOfSearch(typed))
                       .Bytes(typed)
                       .Int(static_cast<std::int64_t>(most))));
  for (int row = 0; row < rows.Rows(); ++row) {
    lines.push_back(LineOf(rows, row));
  }
  return lines;
}

bool ServerJournalReader::DaysHaveLocalBounds(LocalDate from, LocalDate to) {
  // Each row holds the day's YYYYMMDD digits as a bigint, its start in milliseconds (-1 when
  // infinite) and its end.
  const PgResult days = Ask(
      "SELECT to_char(day, 'YYYYMMDD')::bigint, CASE WHEN isfinite(starts) THEN " +
          Millis("starts") + " ELSE -1 END, " + Millis("ends") +
          " FROM tillview.figure_day WHERE day BETWEEN $1::date AND $2::date AND " + OfTheTill(3),
      WithTill(Days(from, to)));
  // Each day's local bounds are worked out once, since several tills may keep the same day.
  std::unordered_map<std::int64_t, std::pair<UtcMillis, UtcMillis>> localBounds;
  for (int row = 0; row < days.Rows(); ++row) {
    const std::int64_t day = days.Int(row, 0);
    auto bounds = localBounds.find(day);
    if (bounds == localBounds.end()) {
      const LocalDate date = journal::DateOfDayNumber(day);
      bounds = localBounds
                   .emplace(day, std::pair(journal::StartOfLocalDay(date),
                                           journal::StartOfLocalDay(journal::NextDay(date))))
                   .first;
    }
    // One row whose start or end differs from this PC's bounds fails the whole check, for example
    // a day kept in a zone an hour away. An infinite start (-1) never matches.
    if (bounds->second != std::pair(days.Int(row, 1), days.Int(row, 2))) {
      return false;
    }
  }
  // A failed answer has no rows to compare and ends here as false; a good answer without rows is
  // true.
  return days.Ok();
}

std::optional<journal::KeptFigures> ServerJournalReader::KeptFiguresOf(LocalDate from,
                                                                       LocalDate to) {
  // A moment of the period kept under other bounds is on a day near it: a zone's offset from UTC
  // is less than two days.
  constexpr int kNear = 2;
  // Days two either side are checked as well, since their figures, kept in another zone, could
  // hold moments of the period.
  if (!DaysHaveLocalBounds(journal::DaysAfter(from, -kNear), journal::DaysAfter(to, kNear))) {
    return std::nullopt;
  }
  // Figures not keyed by a receipt are summed across days and tills; groups whose count nets to
  // zero are dropped.
  const PgResult sums = Ask("SELECT kind, key, sum(count)::bigint, sum(amount)::bigint" +
                                kFiguresOfTheDays + " AND kind NOT IN " + kKindsOfOneReceipt +
                                " GROUP BY kind, key HAVING sum(count) <> 0",
                            WithTill(Days(from, to)));
  // Sales left open, and those paid over several days, in the order they began.
  const PgResult ofReceipts =
      Ask("SELECT till, kind, key, sum(count)::bigint, sum(amount)::bigint, " +
              Millis("min(started_at)") + kFiguresOfTheDays + " AND kind IN " + kKindsOfOneReceipt +
              " GROUP BY till, kind, key HAVING sum(count) <> 0 ORDER BY 6, 1, 3",
          WithTill(Days(from, to)));
  // Either answer failing leaves no figures at all.
  if (!sums.Ok() || !ofReceipts.Ok()) {
    return std::nullopt;
  }
  journal::KeptFigures kept;
  // openSales is engaged even when no sale is open, so an empty list still counts as an answer.
  kept.openSales.emplace();
  for (int row = 0; row < sums.Rows(); ++row) {
    // The till is left empty, since these sums mix tills.
    kept.figures.push_back({static_cast<journal::FigureKind>(sums.Int(row, 0)),
                            sums.Int(row, 1),
                            {sums.Int(row, 2), sums.Int(row, 3)},
                            ""});
  }
  // These keep their till, since a receipt number is one receipt's only together with it. They are
  // ordered by earliest start (column 6), then till, then key.
  for (int row = 0; row < ofReceipts.Rows(); ++row) {
    const journal::KeptFigure figure{static_cast<journal::FigureKind>(ofReceipts.Int(row, 1)),
                                     ofReceipts.Int(row, 2),
                                     {ofReceipts.Int(row, 3), ofReceipts.Int(row, 4)},
                                     ofReceipts.Text(row, 0)};
    if (figure.kind == journal::FigureKind::kOpen) {
      // Open sales also gather into openSales with key, earliest start and amount, besides staying
      // in figures.
      kept.openSales->push_back({figure.key, ofReceipts.Int(row, 5), figure.figure.amount});
    }
    kept.figures.push_back(figure);
  }
  return kept;
}

journal::DaySummary ServerJournalReader::SummaryOf(LocalDate day) {
  journal::DaySummary summary;
  // count and coalesce give one row even for a day without receipts, with a zero total; a failed
  // query leaves the summary's defaults.
  const PgResult receipts =
      Ask("SELECT count(*), coalesce(sum(total), 0) FROM tillview.receipt "
          "WHERE started_at >= $1::timestamptz AND started_at < $2::timestamptz AND " +
              OfTheTill(3),
          WithTill(DayBounds(day)));
  if (receipts.Rows() == 1) {
    summary.receipts = receipts.Int(0, 0);
    summary.total = receipts.Int(0, 1);
  }
  // Shares DayBounds' $1 and $2 and the till at $3 with both queries below.
  const std::string sales =
      " FROM tillview.line WHERE at >= $1::timestamptz AND at < $2::timestamptz "
      "AND amount_use = 'sale' AND " +
      OfTheTill(3);
  const PgResult departments =
      Ask("SELECT department, sum(amount)" + sales + " GROUP BY department ORDER BY department",
          WithTill(DayBounds(day)));
  for (int row = 0; row < departments.Rows(); ++row) {
    // The NULL group holds the sales that have no department.
    if (departments.IsNull(row, 0)) {
      summary.withoutDepartment = departments.Int(row, 1);
    } else {
      summary.byDepartment.emplace_back(departments.Int(row, 0), departments.Int(row, 1));
    }
  }
  // By quarter of an hour, which every time zone's offset is a whole number of: the local hour of
  // each quarter is this PC's to tell.
  const PgResult quarters =
      Ask("SELECT floor(extract(epoch FROM at) / 900)::bigint * 900000, sum(amount)" + sales +
              " GROUP BY 1",
          WithTill(DayBounds(day)));
  // Each quarter's start, in milliseconds, is turned into this PC's local hour, and its sum is
  // added to that hour.
  for (int row = 0; row < quarters.Rows(); ++row) {
    const int hour = journal::LocalHourOf(quarters.Int(row, 0));
    summary.byHour[static_cast<std::size_t>(hour)] += quarters.Int(row, 1);
  }
  return summary;
}

// Serves the four day finders: `sql` takes the bound as $1 and the till as $2. An aggregate over
// no lines gives one NULL row, which yields nothing, as a failed query does.
std::optional<LocalDate> ServerJournalReader::DayOf(const std::string& sql, UtcMillis bound) {
  const PgResult rows = Ask(sql, WithTill(PgParams().Text(journal::FormatUtcBound(bound))));
  if (rows.Rows() != 1 || rows.IsNull(0, 0)) {
    return std::nullopt;
  }
  return journal::LocalDateOf(rows.Int(0, 0));
}

std::optional<LocalDate> ServerJournalReader::DayWithLinesBefore(LocalDate day) {
  // The latest line strictly before the day's local start.
  return DayOf("SELECT " + Millis("max(at)") +
                   " FROM tillview.line WHERE at < $1::timestamptz AND " + OfTheTill(2),
               journal::StartOfLocalDay(day));
}

std::optional<LocalDate> ServerJournalReader::DayWithLinesAfter(LocalDate day) {
  // The earliest line from the next day's start on, so lines of `day` itself never count.
  return DayOf("SELECT " + Millis("min(at)") +
                   " FROM tillview.line WHERE at >= $1::timestamptz AND " + OfTheTill(2),
               journal::StartOfLocalDay(journal::NextDay(day)));
}

std::optional<LocalDate> ServerJournalReader::FirstDay() {
  // Bound 0 is the epoch, so the condition keeps every line from then on.
  return DayOf("SELECT " + Millis("min(at)") +
                   " FROM tillview.line WHERE at >= $1::timestamptz AND " + OfTheTill(2),
               0);
}

std::optional<LocalDate> ServerJournalReader::LastDay() {
  return DayOf("SELECT " + Millis("max(at)") +
                   " FROM tillview.line WHERE at >= $1::timestamptz AND " + OfTheTill(2),
               0);
}

std::int64_t ServerJournalReader::ChangeMark() {
  // LATERAL takes each till's highest seq, with 0 for a server without lines, so the mark changes
  // when any till's highest seq does. It is -1 when the answer is not one row.
  const PgResult rows =
      Ask("SELECT coalesce(sum(last.seq), 0) FROM tillview.till, LATERAL "
          "(SELECT max(seq) AS seq FROM tillview.line WHERE line.till = till.name) AS last "
          "WHERE $1 = '' OR till.name = $1",
          WithTill(PgParams()));
  return rows.Rows() == 1 ? rows.Int(0, 0) : -1;
}

journal::ChainCheck ServerJournalReader::VerifyChain() {
  journal::ChainCheck check;
  std::vector<TillChain> chains;
  // The chain walker's own text is wrapped with the server's shown name.
  if (!VerifyServerChains(session_, till_, silence_, chains, check.problem)) {
    check.problem = FillIn(OwnWords("journal server", "the journal server %1 %2"),
                           {server_.shown, check.problem});
    return check;
  }
  check.walked = true;
  for (const TillChain& chain : chains) {
    for (const std::string& fault : chain.report.faults) {
      // Faults name their till only when every till is read. The summary names each till, one line
      // per till.
      check.faults.push_back(till_.empty() ? chain.till + ": " + fault : fault);
    }
    check.summary += (check.summary.empty() ? "" : "\n") + chain.till + ": " +
                     journal::ChainSummary(chain.report);
  }
  return check;
}

}  // namespace tillview::server
