#include "server/server_sender.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <utility>

#include "journal/journal_schema.h"
#include "journal/kept_journals.h"
#include "server/server_numbers.h"
#include "server/server_schema.h"
#include "words/message_prefix.h"
#include "words/own_words.h"

namespace tillview::server {
namespace {

using journal::FormatUtc;
using journal::LineRow;

// One "($n, $n+1, ...)" of a VALUES list whose first parameter, $1, is the till's name; each
// parameter is cast, so that bytes are taken as bytea and never as text.
std::string ValuesRow(int firstParameter, std::initializer_list<const char*> types) {
  std::string row = "($1";
  int parameter = firstParameter;
  for (const char* type : types) {
    row += ", $" + std::to_string(parameter++) + "::" + type;
  }
  return row + ")";
}

// A statement inserting `rows` rows of `columns` into `table`, as many parameters each as
// `types`, with `tail` after the values.
std::string InsertRows(const char* table, const std::string& columns, std::size_t rows,
                       std::initializer_list<const char*> types, const char* tail) {
  std::string sql = std::string("INSERT INTO ") + table + " (" + columns + ") VALUES ";
  const int perRow = static_cast<int>(types.size());
  for (std::size_t row = 0; row < rows; ++row) {
    sql += (row == 0 ? "" : ", ") + ValuesRow(2 + static_cast<int>(row) * perRow, types);
  }
  return sql + " " + tail;
}

void TextOrNull(PgParams& params, std::optional<std::string_view> text) {
  if (text) {
    params.Text(*text);
  } else {
    params.Null();
  }
}

std::string_view Boolean(bool value) {
  return value ? "true" : "false";
}

// A row's chain, as its journal keeps it; a row kept before the chain goes without.
void Hashes(PgParams& params, const std::string& previous, const std::string& hash) {
  if (previous.empty() || hash.empty()) {
    params.Null().Null();
  } else {
    params.Bytes(previous).Bytes(hash);
  }
}

PgParams LinesParameters(const std::string& till, const OutboxBatch& batch) {
  PgParams params;
  params.Text(till);
  for (const LineRow& line : batch.lines) {
    const std::optional<std::string_view> use = journal::UseName(line.use);
    params.Int(line.sequence)
        .Text(FormatUtc(line.at))
        .Bytes(std::string_view(&line.typeLetter, 1))
        .Bytes(line.text)
        .Int(line.receipt)
        .Int(use ? std::optional<std::int64_t>(line.amount) : std::nullopt);
    TextOrNull(params, use);
    params.Int(line.department).Int(line.saleTotal);
    TextOrNull(params, journal::OperationName(line.operation));
    TextOrNull(params, journal::PaymentName(line.payment));
    params.Text(Boolean(line.demonstration));
    Hashes(params, line.previousHash, line.hash);
    const auto change = batch.changeShown.find(line.sequence);
    params.Int(change != batch.changeShown.end() ? std::optional<std::int64_t>(change->second)
                                                 : std::nullopt);
  }
  return params;
}

PgParams TrafficParameters(const std::string& till, const std::vector<TrafficRow>& traffic) {
  PgParams params;
  params.Text(till);
  for (const TrafficRow& row : traffic) {
    params.Int(row.sequence)
        .Text(FormatUtc(row.at))
        .Text(row.fromRegister ? journal::kDirectionIn : journal::kDirectionOut)
        .Bytes(row.text);
    Hashes(params, row.previousHash, row.hash);
  }
  return params;
}

std::string InsertLines(std::size_t rows) {
  return InsertRows("tillview.line",
                    "till, " + journal::LineColumnList() + ", " +
                        std::string(journal::kChainColumns) + ", change",
                    rows,
                    {"bigint", "timestamptz", "bytea", "bytea", "bigint", "bigint", "text",
                     "integer", "bigint", "text", "text", "boolean", "bytea", "bytea", "bigint"},
                    "ON CONFLICT DO NOTHING");
}

std::string InsertTraffic(std::size_t rows) {
  return InsertRows("tillview.traffic", "till, seq, at, direction, text, prev_hash, hash", rows,
                    {"bigint", "timestamptz", "text", "bytea", "bytea", "bytea"},
                    "ON CONFLICT DO NOTHING");
}

bool MeansNotAllowed(const std::string& sqlState) {
  return sqlState == "42501";
}

// The server's checks of the chain and of the receipts' figures (layout 4) refused a row.
bool MeansChainBroken(const std::string& sqlState) {
  return sqlState == "TVC01" || sqlState == "TVC02";
}

// Rows of another till under this one's name: two tills were given one name.
std::string OtherLinesWords(const std::string& till) {
  return FillIn(OwnWords("journal server",
                         "holds other lines under this till's name \"%1\" (another till has the "
                         "same name): give this till a name of its own in tillview.conf"),
                {till});
}

}  // namespace

std::string ServerWords(ServerState state, const ServerAddress& server, const std::string& reason) {
  const std::string& name = server.shown;
  switch (state) {
    case ServerState::kConnecting:
      return FillIn(OwnWords("journal server", "The journal server %1: connecting."), {name});
    case ServerState::kForwarding:
      return FillIn(OwnWords("journal server",
                             "The journal server %1: connected; this till's lines go to it."),
                    {name});
    case ServerState::kUnreachable:
      return FillIn(OwnWords("journal server",
                             "The journal server %1 cannot be reached: this till's lines are kept "
                             "here and sent when it is back."),
                    {name});
    case ServerState::kRefused:
      return FillIn(OwnWords("journal server",
                             "The journal server %1 %2: this till's lines are kept here and sent "
                             "once the server takes them."),
                    {name, reason});
    case ServerState::kNewerLayout:
      return FillIn(OwnWords("journal server",
                             "The journal server %1 %2: this till's lines are "
                             "kept here."),
                    {name, reason});
    case ServerState::kReplaced:
      return FillIn(OwnWords("journal server",
                             "The journal server %1 was replaced: %2. This till's lines are kept "
                             "here and not sent to it; its owner must take it out of use, or make "
                             "it follow the server that took its place."),
                    {name, reason});
  }
  return FillIn(OwnWords("journal server", "The journal server %1."), {name});
}

ServerSender::ServerSender(journal::ShopJournal& journal, std::filesystem::path journalFile,
                           ServerAddress server, std::string till, StatusListener onStatus,
                           std::ostream& log)
    : ServerSender(journal, std::move(journalFile), std::move(server), std::move(till),
                   std::move(onStatus), log, Settings{}) {}

ServerSender::ServerSender(journal::ShopJournal& journal, std::filesystem::path journalFile,
                           ServerAddress server, std::string till, StatusListener onStatus,
                           std::ostream& log, Settings settings)
    : journal_(journal),
      journalFile_(std::move(journalFile)),
      server_(std::move(server)),
      till_(std::move(till)),
      onStatus_(std::move(onStatus)),
      log_(log),
      settings_(std::move(settings)),
      words_(ServerWords(ServerState::kConnecting, server_, "")),
      worker_("journal sender") {
  worker_.Post([this] { Run(); });
  journal_.SetWrittenListener([this](std::int64_t lastSequence) { RowsWritten(lastSequence); });
}

ServerSender::~ServerSender() {
  journal_.SetWrittenListener(nullptr);
  worker_.Stop([this] { session_.Interrupt(); });
}

void ServerSender::RowsWritten(std::int64_t lastSequence) {
  {
    const std::lock_guard lock(mutex_);
    newest_ = std::max(newest_, lastSequence);
  }
  worker_.Wake();
}

ServerState ServerSender::State() const {
  const std::lock_guard lock(mutex_);
  return state_;
}

std::string ServerSender::Words() const {
  const std::lock_guard lock(mutex_);
  return words_;
}

std::vector<std::string> ServerSender::Told() const {
  const std::lock_guard lock(mutex_);
  return told_;
}

bool ServerSender::Stopping() const {
  return worker_.Stopping() || switchedOff_;
}

void ServerSender::Run() {
  if (onStatus_) {
    onStatus_(Words());
  }
  Outbox outbox(journalFile_);
  std::int64_t mark = -1;  // how far the server has the rows; unknown until read
  std::chrono::milliseconds retry = settings_.firstRetry;
  const auto failedAgain = [&] {
    session_.Close();
    const bool goOn = Pause(retry);
    retry = std::min(retry * 2, settings_.longestRetry);
    return goOn;
  };
  while (!Stopping()) {
    if (!session_.IsOpen() && !Connect()) {
      if (!failedAgain()) {
        return;
      }
      continue;
    }
    std::string problem;
    if (outbox.IsOpen() && !outbox.StillTheJournal()) {
      outbox.Close();  // the journal was damaged and a new one started in its place
    }
    if (!outbox.IsOpen() || mark < 0) {
      if ((!outbox.IsOpen() && !outbox.Open(problem)) ||
          !outbox.ReadMark(server_.place, mark, problem)) {
        Note(problem);
        outbox.Close();
        mark = -1;
        if (!Pause(settings_.longestRetry)) {
          return;
        }
        continue;
      }
      forwarded_ = mark;
    }
    if (std::exchange(justConnected_, false)) {
      const Joined joined = Join(outbox);
      if (joined == Joined::kRejoining) {
        // The journal goes on in a new one at its next item or retry; this one's rows go no
        // further.
        if (!WaitForTheNewJournal(outbox)) {
          return;
        }
        outbox.Close();
        mark = -1;
        continue;
      }
      if (joined != Joined::kJoined) {
        if (!failedAgain()) {
          return;
        }
        continue;
      }
    }
    mark = CheckedMark(mark);
    OutboxBatch batch;
    if (!outbox.Read(mark, settings_.mostPerBatch, batch, problem)) {
      Note(problem);
      outbox.Close();
      mark = -1;
      continue;
    }
    if (batch.Empty()) {
      if (State() != ServerState::kForwarding) {
        Tell(ServerState::kForwarding, "", "");  // connected, and nothing waits
      }
      const Woken woken = WaitForRows(mark);
      if (woken == Woken::kIdle && !session_.Run("SELECT 1", settings_.silence).Ok()) {
        Tell(ServerState::kUnreachable, "", "the connection was lost while idle");
        session_.Close();
      }
      continue;
    }
    const Sent sent = Send(batch, mark);
    if (sent == Sent::kSwitchedOff) {
      return;
    }
    if (sent == Sent::kFailed) {
      if (!failedAgain()) {
        return;
      }
      continue;
    }
    if (!outbox.WriteMark(server_.place, batch.lastSequence, problem)) {
      // The server has the rows: they go again and are found there; nothing is doubled.
      Note(problem);
      outbox.Close();
      mark = -1;
      continue;
    }
    mark = batch.lastSequence;
    forwarded_ = mark;
    retry = settings_.firstRetry;
    if (timelineToKeep_ && outbox.WriteTimeline(server_.place, *timelineToKeep_, problem)) {
      timelineToKeep_.reset();
    }
  }
}

bool ServerSender::Connect() {
  PgSession::ConnectFailure failure;
  if (!session_.Connect(server_.connection, settings_.silence, failure)) {
    if (!Stopping()) {
      Tell(failure.serverAnswered ? ServerState::kRefused : ServerState::kUnreachable,
           OwnWords("journal server", "refused this till's connection"), failure.words);
    }
    return false;
  }
  KeepThisTillsTime(session_, settings_.silence);
  const SchemaCheck schema = MakeSchemaReady(session_, settings_.silence);
  switch (schema.state) {
    case SchemaState::kReady:
      return Register();
    case SchemaState::kNewer:
      Tell(ServerState::kNewerLayout, SchemaWords(schema), "");
      return false;
    case SchemaState::kKeysMissing:
    case SchemaState::kEncoding:
      Tell(ServerState::kRefused, SchemaWords(schema), "");  // the words name what is wrong
      return false;
    case SchemaState::kDenied:
    case SchemaState::kFailed:
      break;
  }
  Tell(session_.IsOpen() || schema.state == SchemaState::kDenied ? ServerState::kRefused
                                                                 : ServerState::kUnreachable,
       SchemaWords(schema), schema.problem);
  return false;
}

// The till's name goes into the server's list of tills before any of its rows.
bool ServerSender::Register() {
  const PgResult registered =
      session_.Run("INSERT INTO tillview.till (name) VALUES ($1) ON CONFLICT DO NOTHING",
                   PgParams().Text(till_), settings_.silence);
  if (!registered.Ok() && MeansNotAllowed(registered.SqlState())) {
    Tell(ServerState::kRefused,
         FillIn(OwnWords("journal server",
                         "does not let this till write as \"%1\" (the server's owner maps each "
                         "till's login role to its name in tillview.till_role)"),
                {till_}),
         registered.Problem());
    session_.Close();
    return false;
  }
  if (!registered.Ok()) {
    Failed(registered, OwnWords("journal server", "does not let this till write the journal"));
    return false;
  }
  if (!AskWhatTheServerHas()) {
    return false;
  }
  // "Connected" is said once the server took rows, or once nothing waits: a server that then
  // refuses them is told once, not after a "connected" at every retry.
  justConnected_ = true;
  return true;
}

// The server is asked on every connection how far it holds this till's rows, rather than trusted
// to hold what it once committed: a server brought back from a backup lacks the later ones.
bool ServerSender::AskWhatTheServerHas() {
  std::string problem;
  const std::optional<journal::NumbersGiven> held =
      NumbersOnServer(session_, till_, settings_.silence, problem);
  if (!held) {
    Failed(PgResult::Failed(problem), OwnWords("journal server", "cannot be read by this till"));
    return false;
  }
  serverNumbers_ = *held;
  serverHas_ = held->lastSequence;
  return true;
}

ServerSender::Joined ServerSender::Join(Outbox& outbox) {
  const Joined timeline = JoinTheTimeline(outbox);
  return timeline == Joined::kJoined ? JoinTheRows(outbox) : timeline;
}

// One primary: a server that is an older timeline of the one this till last wrote to (the old
// primary back beside the standby promoted in its place) would part from it row by row, unseen.
// A standby promoted after the till last wrote (a newer timeline) holds what it wrote.
ServerSender::Joined ServerSender::JoinTheTimeline(Outbox& outbox) {
  const PgResult found = session_.Run(
      "SELECT system_identifier::text, ('x' || lpad(substr(pg_walfile_name("
      "pg_current_wal_lsn()), 1, 8), 16, '0'))::bit(64)::bigint FROM pg_control_system()",
      settings_.silence);
  if (!found.Ok() || found.Rows() != 1) {
    if (!session_.IsOpen()) {
      Failed(found, OwnWords("journal server", "cannot be read by this till"));
      return Joined::kFailed;
    }
    Note("cannot tell which timeline the server " + server_.shown + " is: " + found.Problem());
    return Joined::kJoined;
  }
  const ServerTimeline now{found.Text(0, 0), found.Int(0, 1)};
  const std::optional<ServerTimeline> before = outbox.ReadTimeline(server_.place);
  if (before && before->systemIdentifier == now.systemIdentifier &&
      now.timeline < before->timeline) {
    Tell(ServerState::kReplaced,
         FillIn(OwnWords("journal server",
                         "it is timeline %1 of its database, and this till last wrote to "
                         "timeline %2, which another server (a standby made primary) took on"),
                {std::to_string(now.timeline), std::to_string(before->timeline)}),
         "system identifier " + now.systemIdentifier);
    session_.Close();
    return Joined::kRefused;
  }
  timelineToKeep_.reset();
  if (!before || before->systemIdentifier != now.systemIdentifier ||
      before->timeline != now.timeline) {
    timelineToKeep_ = now;
  }
  return Joined::kJoined;
}

// Whether the journal holds the server's rows of this till: a journal behind them (brought back
// from a backup), or begun afresh under numbers the server holds, parts from them at some row.
// It then goes on in a new journal after the server's numbers, and the rows from the parting on
// go there as new rows. A journal that shares none of the server's rows is another till's,
// unless it was begun afresh beside a kept one.
ServerSender::Joined ServerSender::JoinTheRows(Outbox& outbox) {
  const std::int64_t held = serverNumbers_.lastSequence;
  std::int64_t first = 0;
  std::int64_t last = 0;
  std::string problem;
  if (held <= 0 || !outbox.Bounds(first, last, problem) || first == 0 || first > held) {
    if (!problem.empty()) {
      Note(problem);
    }
    return Joined::kJoined;  // nothing to compare: the rows go as they are
  }
  const std::int64_t highest = std::min(held, last);
  const std::optional<bool> sameHighest = SameRowOnServer(outbox, highest);
  if (!sameHighest) {
    return Joined::kFailed;
  }
  if (*sameHighest && last >= held) {
    return Joined::kJoined;
  }
  std::int64_t partedAt = last + 1;
  if (!*sameHighest) {
    // The rows are the same up to the parting and differ (or are missing there) after it.
    std::int64_t low = first;
    std::int64_t high = highest;
    while (low < high) {
      const std::int64_t middle = low + (high - low) / 2;
      const std::optional<bool> same = SameRowOnServer(outbox, middle);
      if (!same) {
        return Joined::kFailed;
      }
      if (*same) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    partedAt = low;
  }
  if (partedAt == first && journal::ReadKeptJournals(journalFile_).count == 0) {
    Tell(ServerState::kRefused, OtherLinesWords(till_),
         "row " + std::to_string(partedAt) + " differs");
    session_.Close();
    return Joined::kRefused;
  }
  Note("this till's journal parts from the rows the server " + server_.shown +
       " holds of it at row " + std::to_string(partedAt) + " (the server holds them up to row " +
       std::to_string(held) + "): the journal goes on in a new one after them");
  journal_.RejoinAfter(serverNumbers_, partedAt, server_.shown);
  return Joined::kRejoining;
}

// Whether row `sequence` of the journal is on the server as it is here: the same time and the
// same text under the same number. Nothing when the server did not answer.
std::optional<bool> ServerSender::SameRowOnServer(Outbox& outbox, std::int64_t sequence) {
  const PgResult theirs = session_.Run(
      "SELECT (extract(epoch FROM at) * 1000)::bigint, text FROM tillview.line "
      "WHERE till = $1 AND seq = $2 UNION ALL "
      "SELECT (extract(epoch FROM at) * 1000)::bigint, text FROM tillview.traffic "
      "WHERE till = $1 AND seq = $2",
      PgParams().Text(till_).Int(sequence), settings_.silence);
  if (!theirs.Ok()) {
    Failed(theirs, OwnWords("journal server", "cannot be read by this till"));
    return std::nullopt;
  }
  const auto ours = outbox.RowAt(sequence);
  return ours && theirs.Rows() == 1 && theirs.Int(0, 0) == ours->first &&
         theirs.Bytes(0, 1) == ours->second;
}

// Until the journal has gone on in a new file (the program's writer does it at its next item, or
// within its retry interval); false when the sender is stopped meanwhile.
bool ServerSender::WaitForTheNewJournal(const Outbox& outbox) {
  while (outbox.StillTheJournal()) {
    if (!Pause(settings_.firstRetry)) {
      return false;
    }
  }
  return true;
}

// The mark, taken back to the last row the server holds when it holds fewer than the mark says:
// the rows after it go again (those it holds already are found there and left alone).
std::int64_t ServerSender::CheckedMark(std::int64_t mark) {
  const std::int64_t serverHas = std::exchange(serverHas_, -1);
  if (serverHas < 0 || serverHas >= mark) {
    return mark;
  }
  Note("the server " + server_.shown + " holds this till's rows up to " +
       std::to_string(serverHas) + " only, not up to " + std::to_string(mark) +
       " (brought back from a backup?): the rows after it go again");
  forwarded_ = serverHas;
  return serverHas;
}

bool ServerSender::Step(SendStep step) {
  if (settings_.faultHook && !settings_.faultHook(step, session_.BackendPid())) {
    switchedOff_ = true;
    return false;
  }
  return true;
}

ServerSender::Sent ServerSender::Send(const OutboxBatch& batch, std::int64_t mark) {
  const auto failed = [this](const PgResult& result, const std::string& refusal) {
    Failed(result, refusal);
    return Sent::kFailed;
  };
  const PgResult begun = session_.Run("BEGIN", settings_.silence);
  if (!begun.Ok()) {
    return failed(begun, OwnWords("journal server", "refused this till's lines"));
  }
  if (!Step(SendStep::kBegun)) {
    return Sent::kSwitchedOff;
  }
  std::int64_t inserted = 0;
  if (!batch.lines.empty()) {
    const PgResult lines = session_.Run(InsertLines(batch.lines.size()),
                                        LinesParameters(till_, batch), settings_.silence);
    if (!lines.Ok()) {
      return failed(lines, OwnWords("journal server", "refused this till's lines"));
    }
    inserted += lines.RowsTouched();
  }
  if (!Step(SendStep::kLinesSent)) {
    return Sent::kSwitchedOff;
  }
  if (!batch.traffic.empty()) {
    const PgResult traffic =
        session_.Run(InsertTraffic(batch.traffic.size()), TrafficParameters(till_, batch.traffic),
                     settings_.silence);
    if (!traffic.Ok()) {
      return failed(traffic, OwnWords("journal server", "refused this till's lines"));
    }
    inserted += traffic.RowsTouched();
  }
  if (!Step(SendStep::kTrafficSent)) {
    return Sent::kSwitchedOff;
  }
  // Rows the server had already are this till's own from a transaction whose commit it never
  // heard of, or else rows of another till that has the same name: those must not be passed over.
  if (inserted < static_cast<std::int64_t>(batch.Rows()) && !SameRowsOnServer(batch, mark)) {
    return Sent::kFailed;
  }
  // The server works out the receipts' figures from the lines as they arrive.
  if (!Step(SendStep::kReceiptsSent)) {
    return Sent::kSwitchedOff;
  }
  const PgResult committed = session_.Run("COMMIT", settings_.silence);
  if (!committed.Ok()) {
    return failed(committed, OwnWords("journal server", "refused this till's lines"));
  }
  if (!Step(SendStep::kCommitted)) {
    return Sent::kSwitchedOff;
  }
  if (State() != ServerState::kForwarding) {
    Tell(ServerState::kForwarding, "", "");
  }
  return Sent::kAll;
}

// Whether the rows of the batch that the server holds already are the same rows: the same time and
// the same text under the same number.
bool ServerSender::SameRowsOnServer(const OutboxBatch& batch, std::int64_t mark) {
  std::map<std::int64_t, std::pair<journal::UtcMillis, const std::string*>> ours;
  for (const LineRow& line : batch.lines) {
    ours[line.sequence] = {line.at, &line.text};
  }
  for (const TrafficRow& row : batch.traffic) {
    ours[row.sequence] = {row.at, &row.text};
  }
  const PgResult held = session_.Run(
      "SELECT seq, (extract(epoch FROM at) * 1000)::bigint, text FROM tillview.line "
      "WHERE till = $1 AND seq > $2 AND seq <= $3 UNION ALL "
      "SELECT seq, (extract(epoch FROM at) * 1000)::bigint, text FROM tillview.traffic "
      "WHERE till = $1 AND seq > $2 AND seq <= $3",
      PgParams().Text(till_).Int(mark).Int(batch.lastSequence), settings_.silence);
  if (!held.Ok()) {
    Failed(held, OwnWords("journal server", "refused this till's lines"));
    return false;
  }
  for (int row = 0; row < held.Rows(); ++row) {
    const auto mine = ours.find(held.Int(row, 0));
    if (mine != ours.end() &&
        (mine->second.first != held.Int(row, 1) || *mine->second.second != held.Bytes(row, 2))) {
      session_.Run("ROLLBACK", settings_.silence);
      Tell(ServerState::kRefused, OtherLinesWords(till_),
           "row " + std::to_string(mine->first) + " differs");
      return false;
    }
  }
  return true;
}

// After a statement failed: a lost connection makes the server unreachable, a refusal is told
// with `refusal`. The connection is closed either way; the server rolls back what was begun.
void ServerSender::Failed(const PgResult& result, const std::string& refusal) {
  if (!session_.IsOpen()) {
    Tell(ServerState::kUnreachable, "", result.Problem());
  } else if (MeansNotAllowed(result.SqlState())) {
    Tell(ServerState::kRefused,
         OwnWords("journal server", "does not let this till write the journal"), result.Problem());
  } else if (MeansChainBroken(result.SqlState())) {
    Tell(ServerState::kRefused,
         FillIn(OwnWords("journal server",
                         "refused this till's lines, whose chain of hashes or receipt figures do "
                         "not follow the rows it holds of \"%1\" (this till's journal was changed, "
                         "or another till writes under its name)"),
                {till_}),
         result.Problem());
  } else {
    Tell(ServerState::kRefused, refusal, result.Problem());
  }
  session_.Close();
}

ServerSender::Woken ServerSender::WaitForRows(std::int64_t mark) {
  using Rested = background::Worker::Rested;
  const auto idleAt = background::Worker::Clock::now() + settings_.idleCheck;
  while (!RowsAfter(mark)) {
    const Rested rested = worker_.RestUntil(idleAt);
    if (rested == Rested::kStopping) {
      return Woken::kStopping;
    }
    if (rested == Rested::kTimeUp && !RowsAfter(mark)) {
      return Woken::kIdle;
    }
  }
  // Let a few more rows come, so that a sale goes in one transaction rather than line by line.
  return worker_.Pause(settings_.gather) ? Woken::kRows : Woken::kStopping;
}

bool ServerSender::RowsAfter(std::int64_t mark) const {
  const std::lock_guard lock(mutex_);
  return newest_ > mark;
}

bool ServerSender::Pause(std::chrono::milliseconds duration) {
  return worker_.Pause(duration);
}

void ServerSender::Tell(ServerState state, const std::string& reason, const std::string& detail) {
  if (Stopping()) {
    return;  // a wait cut short by the end is no news of the server
  }
  const std::string words = ServerWords(state, server_, reason);
  {
    const std::lock_guard lock(mutex_);
    state_ = state;
    if (words == words_) {
      return;
    }
    words_ = words;
    told_.push_back(words);
  }
  std::string line = std::string(kMessagePrefix) + "journal server: " + words;
  if (!detail.empty()) {
    line += " (" + detail + ")";
  }
  log_ << line + "\n" << std::flush;
  if (onStatus_) {
    onStatus_(words);
  }
}

// Trouble with the local journal, which the journal itself tells on the panel: a line in the log,
// once for each new trouble.
void ServerSender::Note(const std::string& trouble) {
  if (trouble != lastNote_) {
    lastNote_ = trouble;
    log_ << kMessagePrefix << "journal server: " + trouble + "\n" << std::flush;
  }
}

}  // namespace tillview::server
