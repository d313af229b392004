#include "server/server_sender.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <utility>

#include "journal/journal_schema.h"
#include "server/server_schema.h"
#include "words/message_prefix.h"
#include "words/own_words.h"

namespace tillview::server {
namespace {

using journal::FormatUtc;
using journal::LineRow;
using journal::ReceiptRow;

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

PgParams LinesParameters(const std::string& till, const std::vector<LineRow>& lines) {
  PgParams params;
  params.Text(till);
  for (const LineRow& line : lines) {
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

PgParams ReceiptsParameters(const std::string& till, const std::vector<ReceiptRow>& receipts) {
  PgParams params;
  params.Text(till);
  for (const ReceiptRow& receipt : receipts) {
    params.Int(receipt.number)
        .Text(FormatUtc(receipt.startedAt))
        .Text(FormatUtc(receipt.endedAt))
        .Int(receipt.total)
        .Int(receipt.tendered)
        .Int(receipt.change)
        .Int(receipt.lastSequence)
        .Text(Boolean(receipt.paid))
        .Text(Boolean(receipt.demonstration))
        .Text(Boolean(receipt.brokenOff));
  }
  return params;
}

std::string InsertLines(std::size_t rows) {
  return InsertRows(
      "tillview.line",
      "till, " + journal::LineColumnList() + ", " + std::string(journal::kChainColumns), rows,
      {"bigint", "timestamptz", "bytea", "bytea", "bigint", "bigint", "text", "integer", "bigint",
       "text", "text", "boolean", "bytea", "bytea"},
      "ON CONFLICT DO NOTHING");
}

std::string InsertTraffic(std::size_t rows) {
  return InsertRows("tillview.traffic", "till, seq, at, direction, text, prev_hash, hash", rows,
                    {"bigint", "timestamptz", "text", "bytea", "bytea", "bytea"},
                    "ON CONFLICT DO NOTHING");
}

// A receipt grows with its lines: its figures as they stand go in beside the earlier ones, and
// the server's view shows the latest. Figures sent again are the same under the same last row.
std::string InsertReceipts(std::size_t rows) {
  return InsertRows("tillview.receipt_figures",
                    "till, number, started_at, ended_at, total, tendered, change, last_seq, paid, "
                    "demonstration, broken_off",
                    rows,
                    {"bigint", "timestamptz", "timestamptz", "bigint", "bigint", "bigint", "bigint",
                     "boolean", "boolean", "boolean"},
                    "ON CONFLICT DO NOTHING");
}

bool MeansNotAllowed(const std::string& sqlState) {
  return sqlState == "42501";
}

// The server's checks of the chain and of the receipts' figures (layout 4) refused a row.
bool MeansChainBroken(const std::string& sqlState) {
  return sqlState == "TVC01" || sqlState == "TVC02";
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
    mark = CheckedMark(mark);
    OutboxBatch batch;
    if (!outbox.Read(mark, settings_.mostPerBatch, batch, problem)) {
      Note(problem);
      outbox.Close();
      mark = -1;
      continue;
    }
    if (batch.Empty()) {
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
  Tell(ServerState::kForwarding, "", "");
  return true;
}

// The server is asked on every connection how far it holds this till's rows, rather than trusted
// to hold what it once committed: a server brought back from a backup lacks the later ones.
bool ServerSender::AskWhatTheServerHas() {
  const PgResult held = session_.Run(
      "SELECT coalesce(greatest((SELECT max(seq) FROM tillview.line WHERE till = $1), "
      "(SELECT max(seq) FROM tillview.traffic WHERE till = $1)), 0)",
      PgParams().Text(till_), settings_.silence);
  if (!held.Ok() || held.Rows() != 1) {
    Failed(held, OwnWords("journal server", "cannot be read by this till"));
    return false;
  }
  serverHas_ = held.Int(0, 0);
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
                                        LinesParameters(till_, batch.lines), settings_.silence);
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
  if (!batch.receipts.empty()) {
    const PgResult receipts =
        session_.Run(InsertReceipts(batch.receipts.size()),
                     ReceiptsParameters(till_, batch.receipts), settings_.silence);
    if (!receipts.Ok()) {
      return failed(receipts, OwnWords("journal server", "refused this till's receipts"));
    }
  }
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
      Tell(ServerState::kRefused,
           FillIn(OwnWords("journal server",
                           "holds other lines under this till's name \"%1\" (another till has "
                           "the same name, or this till's journal was begun afresh): give this "
                           "till a name of its own in tillview.conf"),
                  {till_}),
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
