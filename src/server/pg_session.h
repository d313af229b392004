#pragma once

#include <libpq-fe.h>
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tillview::server {

// The parameters of one statement, $1 onwards. Numbers and texts go as text; bytes (bytea) go as
// they are, in the binary form, so that no byte of the register's code page is ever taken for a
// character.
class PgParams {
 public:
  PgParams& Text(std::string_view value);
  PgParams& Int(std::int64_t value);
  PgParams& Int(const std::optional<std::int64_t>& value);
  PgParams& Bytes(std::string_view value);
  PgParams& Null();

  int Count() const { return static_cast<int>(values_.size()); }
  // Valid until the parameters change.
  const char* const* Values() const;
  const int* Lengths() const { return lengths_.data(); }
  const int* Formats() const { return formats_.data(); }

 private:
  std::vector<std::string> values_;
  std::vector<bool> null_;
  std::vector<int> lengths_;
  std::vector<int> formats_;
  mutable std::vector<const char*> pointers_;
};

// What the server answered to one statement (or, for a statement run row by row, one row), or
// why no answer came. Columns and rows count from 0.
class PgResult {
 public:
  PgResult() = default;
  explicit PgResult(PGresult* result) : result_(result) {}
  // No answer at all: the connection was lost, the wait ran out or was cut short.
  static PgResult Failed(std::string words);
  ~PgResult();
  PgResult(PgResult&& other) noexcept;
  PgResult& operator=(PgResult&& other) noexcept;
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;

  // The statement ran (with or without rows).
  bool Ok() const;
  // One row of a query run row by row.
  bool IsRowOfMany() const;
  int Rows() const;
  // How many rows an INSERT or UPDATE touched.
  std::int64_t RowsTouched() const;
  bool IsNull(int row, int column) const;
  std::string Text(int row, int column) const;
  std::int64_t Int(int row, int column) const;
  std::optional<std::int64_t> OptionalInt(int row, int column) const;
  // A bytea column, byte for byte.
  std::string Bytes(int row, int column) const;

  // The server's SQLSTATE ("42501"), empty when it sent none.
  std::string SqlState() const;
  // Why it failed, in one line; empty when it did not.
  std::string Problem() const;

 private:
  PGresult* result_ = nullptr;
  std::string failure_;
};

// The time a session's waits run on. The program's is the system's own: poll() waits until a
// descriptor is ready or the limit has passed. A test gives one of its own, to see a limit run out
// without waiting for it.
class WaitClock {
 public:
  virtual ~WaitClock() = default;
  // poll() on `watched` for at most `limit`: its result, 0 when the limit passed first.
  virtual int Poll(pollfd* watched, nfds_t count, std::chrono::milliseconds limit);
};

// One connection to a PostgreSQL server. No wait is unbounded: connecting and every statement wait
// on the socket at most `silence` without a word from the server, and Interrupt, from any thread,
// ends every wait at once, for good. A connection whose statement went unanswered is closed: the
// server rolls back whatever that connection had begun.
class PgSession {
 public:
  using Duration = std::chrono::milliseconds;

  PgSession();
  // Waits on `clock`, which outlives the session.
  explicit PgSession(WaitClock& clock);
  ~PgSession();
  PgSession(const PgSession&) = delete;
  PgSession& operator=(const PgSession&) = delete;

  // Why a connection failed.
  struct ConnectFailure {
    std::string words;            // libpq's, in one line
    bool serverAnswered = false;  // the server was reached and said no (a refused login)
  };

  // Connects with `connection` (a URI or key=value words), as the application "tillview" unless
  // the words name another. False, with why, when it could not. Connecting waits `silence`, or
  // what libpq's own setting connect_timeout gives (in the words, or PGCONNECT_TIMEOUT), when it
  // gives a time: the user's word on how long a slow server may take to answer.
  bool Connect(const std::string& connection, Duration silence, ConnectFailure& failure);
  bool IsOpen() const { return connection_ != nullptr; }
  void Close();
  // The server process of this connection, as pg_stat_activity names it.
  int BackendPid() const;

  PgResult Run(const std::string& sql, const PgParams& params, Duration silence);
  // Runs statements without parameters, one or several separated by semicolons; the first that
  // fails tells why.
  PgResult Run(const std::string& sql, Duration silence);
  // Runs a query that may return many rows and hands them to `take` one at a time, as they come.
  // Gives the final outcome: Ok() when every row was taken.
  PgResult RunEachRow(const std::string& sql, const PgParams& params, Duration silence,
                      const std::function<void(const PgResult& row)>& take);

  // Ends every wait of this session, now and later; safe from any thread.
  void Interrupt();
  // What PQcancel needs to ask the server to stop this connection's statement, usable from any
  // thread and after the connection is closed; null when not connected. Free it with
  // PQfreeCancel.
  PGcancel* NewCancel() const;

 private:
  enum class Ready { kYes, kSilent, kInterrupted };
  Ready WaitForSocket(bool forWriting, Duration silence) const;
  // Without parameters (`params` null), the statements go in the simple protocol, which takes
  // several at once.
  bool Send(const std::string& sql, const PgParams* params, Duration silence, std::string& problem);
  PgResult Answer(const std::string& sql, const PgParams* params, Duration silence,
                  const std::function<void(const PgResult& row)>& take);
  std::optional<PgResult> NextResult(Duration silence);
  PgResult Abandon(std::string words);

  WaitClock& clock_;
  PGconn* connection_ = nullptr;
  int interruption_ = -1;  // an eventfd, readable once Interrupt was called
};

}  // namespace tillview::server
