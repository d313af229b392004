/*
 * Asks the journal server for the highest sequence and receipt numbers it holds of one till. The
 * address overload opens its own session and passes it to the session overload, which runs a
 * single query. A missing schema or table yields zero numbers. Any other failure yields nothing,
 * with the server's words in `problem`.
 */
#include "server/server_numbers.h"

#include "server/pg_session.h"

namespace tillview::server {
namespace {

// SQLSTATEs of a missing schema or table: a server no till has forwarded to yet.
bool MeansNoTables(const std::string& sqlState) {
  // Both codes lead the caller to start from zero rather than fail.
  return sqlState == "3F000" || sqlState == "42P01";
}

// The receipts' figures name the row that changed them last, which is one of the till's rows.
constexpr const char* kHighestOfTheTill =
    "SELECT greatest((SELECT max(seq) FROM tillview.line WHERE till = $1), "
    "(SELECT max(seq) FROM tillview.traffic WHERE till = $1), "
    "(SELECT max(last_seq) FROM tillview.receipt_figures WHERE till = $1)), "
    "(SELECT max(number) FROM tillview.receipt_figures WHERE till = $1)";

}  // namespace

std::optional<journal::NumbersGiven> NumbersOnServer(const ServerAddress& server,
                                                     const std::string& till,
                                                     std::chrono::milliseconds silence,
                                                     std::string& problem) {
  // Connects under the same `silence` that the query below then waits with.
  PgSession session;
  PgSession::ConnectFailure failure;
  if (!session.Connect(server.connection, silence, failure)) {
    problem = failure.words;
    return std::nullopt;
  }
  return NumbersOnServer(session, till, silence, problem);
}

std::optional<journal::NumbersGiven> NumbersOnServer(PgSession& session, const std::string& till,
                                                     std::chrono::milliseconds silence,
                                                     std::string& problem) {
  // One row, two columns. greatest() skips NULLs, so column 0 is the highest seq among the till's
  // lines, traffic and figures' last rows, and it is NULL only when all three are empty. Column 1
  // is the highest receipt number.
  const PgResult highest = session.Run(kHighestOfTheTill, PgParams().Text(till), silence);
  if (!highest.Ok()) {
    if (MeansNoTables(highest.SqlState())) {
      return journal::NumbersGiven{};
    }
    problem = highest.Problem();
    return std::nullopt;
  }
  // A till the server has no rows of gives NULLs, read as 0 through value_or, just as a server
  // without tables does.
  return journal::NumbersGiven{highest.OptionalInt(0, 0).value_or(0),
                               highest.OptionalInt(0, 1).value_or(0)};
}

}  // namespace tillview::server
