/*
 * Wraps libpq for the journal server. PgParams builds the parallel arrays PQsendQueryParams takes,
 * PgResult owns a PGresult or a failure's words, and PgSession connects and runs statements
 * without blocking. Each wait polls the socket together with an eventfd, so Interrupt from another
 * thread ends it. Each wait is also bounded by a silence, after which the connection is given up.
 * Answer sends a statement and collects its results until libpq has none left. When a callback is
 * given, it takes the single rows, and the first failure is kept as the outcome.
 */
#include "server/pg_session.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <utility>

#include "words/own_words.h"

namespace tillview::server {
namespace {

// libpq's messages end in a line feed and may run over several lines: one line for a log.
std::string OneLine(std::string_view words) {
  std::string line;
  // Each line end or tab becomes one space unless a space already ends the line: "ERROR:
  // x\nDETAIL: y\n" gives "ERROR:  x DETAIL: y".
  for (const char character : words) {
    if (character == '\n' || character == '\r' || character == '\t') {
      if (!line.empty() && line.back() != ' ') {
        line += ' ';
      }
    } else {
      line += character;
    }
  }
  while (!line.empty() && line.back() == ' ') {
    line.pop_back();
  }
  return line;
}

// The wait for a connection under way: libpq's connect_timeout when it gives one (whole seconds,
// at least 2, as libpq itself takes it), else `silence`. A time of 0 means no limit to libpq; here
// no wait is unbounded, so the program's own stands.
PgSession::Duration ConnectionWait(PGconn* connection, PgSession::Duration silence) {
  // Read back from the started connection, so a connect_timeout given in the connection string
  // counts.
  PQconninfoOption* options = PQconninfo(connection);
  int seconds = 0;
  for (const PQconninfoOption* option = options; option != nullptr && option->keyword != nullptr;
       ++option) {
    if (std::string_view(option->keyword) == "connect_timeout" && option->val != nullptr) {
      const std::string_view value = option->val;
      if (std::from_chars(value.data(), value.data() + value.size(), seconds).ec != std::errc()) {
        seconds = 0;
      }
    }
  }
  PQconninfoFree(options);
  // An unreadable value, 0 or a negative counts as none; "1" waits 2 s, "10" waits 10 s.
  if (seconds <= 0) {
    return silence;
  }
  return std::chrono::seconds(std::max(seconds, 2));
}

// The states of a connection under way in which the server has not been reached yet.
bool BeforeTheServerAnswers(ConnStatusType status) {
  // In these states no byte has come from the server, so a failure here means it was not reached,
  // not that it refused.
  return status == CONNECTION_STARTED || status == CONNECTION_MADE;
}

}  // namespace

PgParams& PgParams::Text(std::string_view value) {
  // Text values go in text format, whose length libpq ignores, reading up to the NUL.
  values_.emplace_back(value);
  null_.push_back(false);
  lengths_.push_back(0);
  formats_.push_back(0);
  return *this;
}

PgParams& PgParams::Int(std::int64_t value) {
  return Text(std::to_string(value));
}

PgParams& PgParams::Int(const std::optional<std::int64_t>& value) {
  return value ? Int(*value) : Null();
}

PgParams& PgParams::Bytes(std::string_view value) {
  // Bytes go in binary format with their length, so they may hold NUL bytes.
  values_.emplace_back(value);
  null_.push_back(false);
  lengths_.push_back(static_cast<int>(value.size()));
  formats_.push_back(1);
  return *this;
}

PgParams& PgParams::Null() {
  // An empty placeholder keeps the four arrays the same length; Values gives nullptr for it.
  values_.emplace_back();
  null_.push_back(true);
  lengths_.push_back(0);
  formats_.push_back(0);
  return *this;
}

const char* const* PgParams::Values() const {
  // Rebuilt on each call, so the pointers hold only until the parameters change.
  pointers_.clear();
  for (std::size_t i = 0; i < values_.size(); ++i) {
    pointers_.push_back(null_[i] ? nullptr : values_[i].data());
  }
  return pointers_.data();
}

PgResult PgResult::Failed(std::string words) {
  PgResult result;
  result.failure_ = std::move(words);
  return result;
}

PgResult::~PgResult() {
  PQclear(result_);
}

PgResult::PgResult(PgResult&& other) noexcept
    : result_(std::exchange(other.result_, nullptr)), failure_(std::move(other.failure_)) {}

PgResult& PgResult::operator=(PgResult&& other) noexcept {
  if (this != &other) {
    PQclear(result_);
    result_ = std::exchange(other.result_, nullptr);
    failure_ = std::move(other.failure_);
  }
  return *this;
}

bool PgResult::IsRowOfMany() const {
  // In single-row mode each row comes as a result of its own with this status, before a final
  // TUPLES_OK with no rows.
  return result_ != nullptr && PQresultStatus(result_) == PGRES_SINGLE_TUPLE;
}

bool PgResult::Ok() const {
  if (result_ == nullptr) {
    return false;
  }
  const ExecStatusType status = PQresultStatus(result_);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_SINGLE_TUPLE;
}

int PgResult::Rows() const {
  return result_ != nullptr ? PQntuples(result_) : 0;
}

std::int64_t PgResult::RowsTouched() const {
  const char* touched = result_ != nullptr ? PQcmdTuples(result_) : "";
  std::int64_t count = 0;
  // PQcmdTuples gives an empty string for a command with no count, which leaves 0.
  std::from_chars(touched, touched + std::string_view(touched).size(), count);
  return count;
}

bool PgResult::IsNull(int row, int column) const {
  // No result reads as null, so the getters below give empty or nothing rather than touching a
  // null pointer.
  return result_ == nullptr || PQgetisnull(result_, row, column) != 0;
}

std::string PgResult::Text(int row, int column) const {
  if (IsNull(row, column)) {
    return {};
  }
  return std::string(PQgetvalue(result_, row, column),
                     static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

std::int64_t PgResult::Int(int row, int column) const {
  return OptionalInt(row, column).value_or(0);
}

std::optional<std::int64_t> PgResult::OptionalInt(int row, int column) const {
  if (IsNull(row, column)) {
    return std::nullopt;
  }
  const char* text = PQgetvalue(result_, row, column);
  const char* end = text + PQgetlength(result_, row, column);
  std::int64_t value = 0;
  // Only the leading digits are read: "12.5" gives 12; a text with no number, or one out of range,
  // gives nothing.
  if (std::from_chars(text, end, value).ec != std::errc()) {
    return std::nullopt;
  }
  return value;
}

std::string PgResult::Bytes(int row, int column) const {
  if (IsNull(row, column)) {
    return {};
  }
  std::size_t length = 0;
  // Values come in text format, so bytea is unescaped from its text form; a failure gives an empty
  // string, as null does.
  unsigned char* bytes = PQunescapeBytea(
      reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row, column)), &length);
  if (bytes == nullptr) {
    return {};
  }
  std::string value(reinterpret_cast<const char*>(bytes), length);
  PQfreemem(bytes);
  return value;
}

std::string PgResult::SqlState() const {
  const char* state = result_ != nullptr ? PQresultErrorField(result_, PG_DIAG_SQLSTATE) : nullptr;
  return state != nullptr ? state : "";
}

std::string PgResult::Problem() const {
  if (result_ == nullptr) {
    // A result without a PGresult comes from Failed or Abandon, or was never answered.
    return failure_.empty() ? OwnWords("journal server", "no answer from the server") : failure_;
  }
  if (Ok()) {
    return {};
  }
  return OneLine(PQresultErrorMessage(result_));
}

int WaitClock::Poll(pollfd* watched, nfds_t count, std::chrono::milliseconds limit) {
  return poll(watched, count, static_cast<int>(limit.count()));
}

namespace {

WaitClock& SystemClock() {
  // One clock shared by every session made without one; the other constructor takes any WaitClock.
  static WaitClock clock;
  return clock;
}

}  // namespace

PgSession::PgSession() : PgSession(SystemClock()) {}

PgSession::PgSession(WaitClock& clock)
    : clock_(clock), interruption_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

PgSession::~PgSession() {
  Close();
  if (interruption_ >= 0) {
    close(interruption_);
  }
}

void PgSession::Interrupt() {
  const std::uint64_t one = 1;
  // Nothing reads the counter back, so once written it makes every later wait of this session end
  // at once.
  if (interruption_ >= 0 && write(interruption_, &one, sizeof one) < 0) {
    // The counter is full, which means it was written before: the waits end all the same.
  }
}

PgSession::Ready PgSession::WaitForSocket(bool forWriting, Duration silence) const {
  pollfd watched[2] = {
      {PQsocket(connection_), static_cast<short>(forWriting ? POLLOUT : POLLIN), 0},
      {interruption_, POLLIN, 0}};
  for (;;) {
    // EINTR starts the full silence over; any other poll error counts as interrupted.
    const int ready = clock_.Poll(watched, 2, silence);
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready < 0 || (watched[1].revents & POLLIN) != 0) {
      return Ready::kInterrupted;
    }
    return ready == 0 ? Ready::kSilent : Ready::kYes;
  }
}

bool PgSession::Connect(const std::string& connection, Duration silence, ConnectFailure& failure) {
  Close();
  // Texts (the tills' names) are UTF-8 here whatever the database's own encoding.
  const char* const keywords[] = {"dbname", "fallback_application_name", "client_encoding",
                                  nullptr};
  const char* const values[] = {connection.c_str(), "tillview", "UTF8", nullptr};
  // expand_dbname 1 makes libpq parse the connection text as a URI or a key=value string.
  connection_ = PQconnectStartParams(keywords, values, 1);
  if (connection_ == nullptr) {
    failure = {OwnWords("journal server", "out of memory"), false};
    return false;
  }
  // The server's notices ("already exists, skipping", a shutdown's warning) are no news for the
  // till's user; libpq would print them on standard error.
  PQsetNoticeProcessor(
      connection_, [](void* /*unused*/, const char* /*notice*/) {}, nullptr);
  // Fixed once: each poll step may wait up to it, not the connect as a whole.
  silence = ConnectionWait(connection_, silence);
  bool reached = false;
  // libpq's first wait after a connect start is for the socket to be writable.
  PostgresPollingStatusType polled = PGRES_POLLING_WRITING;
  while (PQstatus(connection_) != CONNECTION_BAD && polled != PGRES_POLLING_OK &&
         polled != PGRES_POLLING_FAILED) {
    const Ready ready = WaitForSocket(polled == PGRES_POLLING_WRITING, silence);
    if (ready != Ready::kYes) {
      failure = {ready == Ready::kSilent
                     ? FillIn(OwnWords("journal server", "no answer within %1 s"),
                              {std::to_string(silence.count() / 1000)})
                     : OwnWords("journal server", "stopped"),
                 false};
      Close();
      return false;
    }
    polled = PQconnectPoll(connection_);
    // Once any step leaves STARTED or MADE, the server was reached; the failure carries this so a
    // caller can tell an unreachable server from a refusal.
    reached = reached || !BeforeTheServerAnswers(PQstatus(connection_));
  }
  if (PQstatus(connection_) != CONNECTION_OK) {
    failure = {OneLine(PQerrorMessage(connection_)), reached};
    // Added when the server asked for a password that libpq had none to send.
    if (PQconnectionNeedsPassword(connection_) != 0) {
      failure.words +=
          " " + OwnWords("journal server", "(the password file holds no password for it)");
    }
    Close();
    return false;
  }
  // Nonblocking, so sending never stalls; Send drives the flushing with its own bounded waits.
  PQsetnonblocking(connection_, 1);
  return true;
}

void PgSession::Close() {
  if (connection_ != nullptr) {
    PQfinish(connection_);
    connection_ = nullptr;
  }
}

PGcancel* PgSession::NewCancel() const {
  return connection_ != nullptr ? PQgetCancel(connection_) : nullptr;
}

int PgSession::BackendPid() const {
  return connection_ != nullptr ? PQbackendPID(connection_) : 0;
}

PgResult PgSession::Abandon(std::string words) {
  Close();
  // With the connection gone, the next Send fails as "not connected" until Connect succeeds again.
  return PgResult::Failed(std::move(words));
}

bool PgSession::Send(const std::string& sql, const PgParams* params, Duration silence,
                     std::string& problem) {
  if (connection_ == nullptr) {
    problem = OwnWords("journal server", "not connected");
    return false;
  }
  const int sent = params == nullptr ? PQsendQuery(connection_, sql.c_str())
                                     : PQsendQueryParams(connection_, sql.c_str(), params->Count(),
                                                         nullptr, params->Values(),
                                                         params->Lengths(), params->Formats(), 0);
  if (sent == 0) {
    problem = OneLine(PQerrorMessage(connection_));
    return false;
  }
  for (;;) {
    const int flushed = PQflush(connection_);
    // PQflush gives 0 when all is sent, 1 while some still waits, and -1 on failure.
    if (flushed == 0) {
      return true;
    }
    if (flushed < 0) {
      problem = OneLine(PQerrorMessage(connection_));
      return false;
    }
    // While the output waits, the server may be answering: take it in so that neither side waits
    // on the other.
    const Ready ready = WaitForSocket(true, silence);
    if (ready != Ready::kYes) {
      problem = ready == Ready::kSilent ? OwnWords("journal server", "the server takes nothing")
                                        : OwnWords("journal server", "stopped");
      return false;
    }
    if (PQconsumeInput(connection_) == 0) {
      problem = OneLine(PQerrorMessage(connection_));
      return false;
    }
  }
}

// The next result of the statement under way, waiting for it without blocking; nothing when the
// statement has no more. A wait given up closes the connection.
std::optional<PgResult> PgSession::NextResult(Duration silence) {
  // When PQisBusy is false, PQgetResult will not block; each round takes in what arrived before
  // asking again.
  while (PQisBusy(connection_) != 0) {
    const Ready ready = WaitForSocket(false, silence);
    if (ready != Ready::kYes) {
      return Abandon(ready == Ready::kSilent
                         ? FillIn(OwnWords("journal server", "no answer within %1 s"),
                                  {std::to_string(silence.count() / 1000)})
                         : OwnWords("journal server", "stopped"));
    }
    if (PQconsumeInput(connection_) == 0) {
      return Abandon(OneLine(PQerrorMessage(connection_)));
    }
  }
  PGresult* result = PQgetResult(connection_);
  if (result == nullptr) {
    return std::nullopt;
  }
  return PgResult(result);
}

PgResult PgSession::Run(const std::string& sql, const PgParams& params, Duration silence) {
  return Answer(sql, &params, silence, nullptr);
}

PgResult PgSession::Run(const std::string& sql, Duration silence) {
  return Answer(sql, nullptr, silence, nullptr);
}

PgResult PgSession::RunEachRow(const std::string& sql, const PgParams& params, Duration silence,
                               const std::function<void(const PgResult& row)>& take) {
  return Answer(sql, &params, silence, take);
}

PgResult PgSession::Answer(const std::string& sql, const PgParams* params, Duration silence,
                           const std::function<void(const PgResult& row)>& take) {
  std::string problem;
  if (!Send(sql, params, silence, problem)) {
    return Abandon(problem);
  }
  if (take) {
    // Set right after sending and before the first PQgetResult, as libpq requires.
    PQsetSingleRowMode(connection_);
  }
  PgResult outcome;
  bool answered = false;
  for (;;) {
    std::optional<PgResult> next = NextResult(silence);
    // Results are read to the final null, which leaves the connection free for the next statement.
    if (!next) {
      break;
    }
    if (!IsOpen()) {
      return std::move(*next);  // the wait was given up
    }
    if (take && next->IsRowOfMany()) {
      take(*next);
      continue;
    }
    // The first failure tells why; a later result adds nothing to it.
    if (!answered || (outcome.Ok() && !next->Ok())) {
      outcome = std::move(*next);
      answered = true;
    }
  }
  if (PQstatus(connection_) == CONNECTION_BAD) {
    // A lost connection turns a success, or no answer at all, into a failure, while an earlier
    // failure keeps its own words.
    PgResult lost = outcome.Ok() || !answered
                        ? PgResult::Failed(OwnWords("journal server", "the connection was lost"))
                        : std::move(outcome);
    Close();
    return lost;
  }
  return outcome;
}

}  // namespace tillview::server
