#include "server/server_schema.h"

#include <array>
#include <optional>
#include <string>

#include "server/server_keys.h"

namespace tillview::server {
namespace {

// Only one till sets the layout up at a time: the others wait for it and then find it made.
constexpr const char* kLockOfTheLayout = "SELECT pg_advisory_xact_lock(6082511984839452023)";

// Layout 1. The same tables as each till's own journal, with the till they came from, and the
// tills' names. Texts and type letters are the register's bytes (code page 1252), kept as bytea.
// A receipt's figures grow with its lines: each forwarding adds them as they stand, keyed by the
// till's last row then, and the view "receipt" gives each receipt's latest, so that a till's role
// needs only to insert and read, never to change a row. fold1252 makes capitals of the page's
// small letters, for searches without regard to case (a text holding a zero byte cannot be
// searched).
constexpr const char* kLayout1 = R"sql(
CREATE TABLE tillview.till (
  name       text PRIMARY KEY,
  first_seen timestamptz NOT NULL DEFAULT now()
);
CREATE TABLE tillview.receipt_figures (
  till       text NOT NULL REFERENCES tillview.till (name),
  number     bigint NOT NULL,
  started_at timestamptz NOT NULL,
  ended_at   timestamptz NOT NULL,
  total      bigint NOT NULL,
  tendered   bigint NOT NULL,
  change     bigint NOT NULL,
  last_seq   bigint NOT NULL,
  PRIMARY KEY (till, number, last_seq)
);
CREATE VIEW tillview.receipt AS
  SELECT till, number, started_at, ended_at, total, tendered, change, last_seq
  FROM tillview.receipt_figures AS figures
  WHERE NOT EXISTS (SELECT FROM tillview.receipt_figures AS later
                    WHERE later.till = figures.till AND later.number = figures.number
                      AND later.last_seq > figures.last_seq);
CREATE TABLE tillview.line (
  till       text NOT NULL REFERENCES tillview.till (name),
  seq        bigint NOT NULL,
  at         timestamptz NOT NULL,
  type       bytea NOT NULL,
  text       bytea NOT NULL,
  receipt    bigint,
  amount     bigint,
  amount_use text CHECK (amount_use IN ('sale', 'tender')),
  department integer,
  sale_total bigint NOT NULL,
  PRIMARY KEY (till, seq)
);
CREATE TABLE tillview.traffic (
  till       text NOT NULL REFERENCES tillview.till (name),
  seq        bigint NOT NULL,
  at         timestamptz NOT NULL,
  direction  text NOT NULL CHECK (direction IN ('in', 'out')),
  text       bytea NOT NULL,
  PRIMARY KEY (till, seq)
);
CREATE INDEX line_at ON tillview.line (at);
CREATE INDEX line_receipt ON tillview.line (till, receipt);
CREATE INDEX receipt_figures_started_at ON tillview.receipt_figures (started_at);
CREATE INDEX traffic_at ON tillview.traffic (at);
CREATE FUNCTION tillview.fold1252(bytes bytea) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT CASE WHEN position('\x00'::bytea IN bytes) > 0 THEN ''
      ELSE translate(convert_from(bytes, 'LATIN1'),
        U&'abcdefghijklmnopqrstuvwxyz\00E0\00E1\00E2\00E3\00E4\00E5\00E6\00E7\00E8\00E9\00EA\00EB\00EC\00ED\00EE\00EF\00F0\00F1\00F2\00F3\00F4\00F5\00F6\00F8\00F9\00FA\00FB\00FC\00FD\00FE\009A\009C\009E\00FF',
        U&'ABCDEFGHIJKLMNOPQRSTUVWXYZ\00C0\00C1\00C2\00C3\00C4\00C5\00C6\00C7\00C8\00C9\00CA\00CB\00CC\00CD\00CE\00CF\00D0\00D1\00D2\00D3\00D4\00D5\00D6\00D8\00D9\00DA\00DB\00DC\00DD\00DE\008A\008C\008E\009F')
      END
  $$;
)sql";

// The steps from one layout to the next: step i makes layout i + 1 of layout i.
constexpr std::array<const char*, kServerSchemaVersion> kSteps = {kLayout1};

// SQLSTATEs of a missing schema or table: no layout yet.
bool MeansNoLayout(const std::string& sqlState) {
  return sqlState == "3F000" || sqlState == "42P01";
}

bool MeansNotAllowed(const std::string& sqlState) {
  return sqlState == "42501";
}

SchemaCheck Failure(const PgResult& result) {
  return {MeansNotAllowed(result.SqlState()) ? SchemaState::kDenied : SchemaState::kFailed, 0,
          result.Problem()};
}

// The layout the server has: 0 for none; nothing, with `failure` set, when it cannot be read.
std::optional<int> LayoutOnServer(PgSession& session, PgSession::Duration silence,
                                  const std::string& query, SchemaCheck& failure) {
  const PgResult found = session.Run(query, silence);
  if (!found.Ok()) {
    if (MeansNoLayout(found.SqlState())) {
      return 0;
    }
    failure = Failure(found);
    return std::nullopt;
  }
  return found.Rows() > 0 ? static_cast<int>(found.Int(0, 0)) : 0;
}

// In a transaction: takes the lock, makes the version table when it is missing and gives the
// layout found, or nothing with `failure` set.
std::optional<int> LockTheLayout(PgSession& session, PgSession::Duration silence,
                                 SchemaCheck& failure) {
  for (const char* step :
       {kLockOfTheLayout, "CREATE SCHEMA IF NOT EXISTS tillview",
        "CREATE TABLE IF NOT EXISTS tillview.schema_version (version integer NOT NULL)"}) {
    const PgResult done = session.Run(step, silence);
    if (!done.Ok()) {
      failure = Failure(done);
      return std::nullopt;
    }
  }
  return LayoutOnServer(session, silence, "SELECT version FROM tillview.schema_version FOR UPDATE",
                        failure);
}

SchemaCheck BringUpToDate(PgSession& session, PgSession::Duration silence) {
  SchemaCheck check;
  const std::optional<int> found = LockTheLayout(session, silence, check);
  if (!found) {
    return check;
  }
  if (*found > kServerSchemaVersion) {
    return {SchemaState::kNewer, *found, ""};
  }
  for (int version = *found; version < kServerSchemaVersion; ++version) {
    const PgResult stepped = session.Run(kSteps[static_cast<std::size_t>(version)], silence);
    if (!stepped.Ok()) {
      return Failure(stepped);
    }
  }
  if (*found < kServerSchemaVersion) {
    // Another till may have made the layout while this one waited for the lock: then nothing is
    // left to do but end the transaction.
    const PgResult written = session.Run(
        "DELETE FROM tillview.schema_version; INSERT INTO tillview.schema_version VALUES (" +
            std::to_string(kServerSchemaVersion) + ")",
        silence);
    if (!written.Ok()) {
      return Failure(written);
    }
  }
  const PgResult committed = session.Run("COMMIT", silence);
  if (!committed.Ok()) {
    return Failure(committed);
  }
  return {SchemaState::kReady, *found, ""};
}

// A layout that stands is taken only with the keys that keep each row once.
SchemaCheck WithItsKeys(PgSession& session, PgSession::Duration silence, SchemaCheck ready) {
  if (ready.state != SchemaState::kReady) {
    return ready;
  }
  std::string problem;
  const std::optional<std::string> missing = MissingKeys(session, silence, problem);
  if (!missing) {
    return {SchemaState::kFailed, ready.version, problem};
  }
  if (!missing->empty()) {
    return {SchemaState::kKeysMissing, ready.version, *missing};
  }
  return ready;
}

}  // namespace

SchemaCheck MakeSchemaReady(PgSession& session, PgSession::Duration silence) {
  SchemaCheck check;
  const std::optional<int> found =
      LayoutOnServer(session, silence, "SELECT version FROM tillview.schema_version", check);
  if (!found) {
    return check;
  }
  if (*found == kServerSchemaVersion) {
    return WithItsKeys(session, silence, {SchemaState::kReady, *found, ""});
  }
  if (*found > kServerSchemaVersion) {
    return {SchemaState::kNewer, *found, ""};
  }
  const PgResult begun = session.Run("BEGIN", silence);
  if (!begun.Ok()) {
    return Failure(begun);
  }
  check = BringUpToDate(session, silence);
  if (session.IsOpen() && check.state != SchemaState::kReady) {
    session.Run("ROLLBACK", silence);
  }
  return WithItsKeys(session, silence, check);
}

}  // namespace tillview::server
