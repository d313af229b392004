#include "server/server_schema.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "journal/journal_time.h"
#include "server/server_keys.h"
#include "server/server_layouts.h"
#include "words/own_words.h"

namespace tillview::server {
namespace {

// Only one till sets the layout up at a time: the others wait for it and then find it made.
constexpr const char* kLockOfTheLayout = "SELECT pg_advisory_xact_lock(6082511984839452023)";

// A step counts what the server holds already (the day figures of every receipt): on a server of
// a year of many tills that takes minutes, and the server says nothing meanwhile.
constexpr PgSession::Duration kLayoutStepSilence = std::chrono::minutes(30);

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
    const PgResult stepped =
        session.Run(LayoutStep(version), std::max(silence, kLayoutStepSilence));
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

std::string SchemaWords(const SchemaCheck& check) {
  switch (check.state) {
    case SchemaState::kReady:
      return FillIn(
          OwnWords("journal server", "holds the journal's tables, which are ready (layout %1)"),
          {std::to_string(kServerSchemaVersion)});
    case SchemaState::kNewer:
      return FillIn(OwnWords("journal server", "holds the tables of a newer Tillview (layout %1)"),
                    {std::to_string(check.version)});
    case SchemaState::kDenied:
      return OwnWords("journal server",
                      "lacks the journal's tables (or an older layout of them), and this till may "
                      "not make them: the database's owner makes them with tillview "
                      "--journal-setup");
    case SchemaState::kKeysMissing:
      return FillIn(OwnWords("journal server",
                             "lacks the keys that keep each row once, on %1: its owner must put "
                             "them back (as the layout makes them) before any till writes there"),
                    {check.problem});
    case SchemaState::kEncoding:
      return FillIn(OwnWords("journal server",
                             "has a database in %1, which cannot hold the journal's tables: make "
                             "it afresh in UTF8 (createdb -E UTF8 -T template0 --locale C.UTF-8 "
                             "...) or LATIN1"),
                    {check.problem});
    case SchemaState::kFailed:
      break;
  }
  return OwnWords("journal server", "could not set up the journal's tables");
}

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
  const PgResult encoding = session.Run(
      "SELECT current_setting('server_encoding') IN ('UTF8', 'LATIN1'), "
      "current_setting('server_encoding')",
      silence);
  if (!encoding.Ok()) {
    return Failure(encoding);
  }
  if (encoding.Text(0, 0) != "t") {
    return {SchemaState::kEncoding, *found, encoding.Text(0, 1)};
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

void KeepThisTillsTime(PgSession& session, PgSession::Duration silence) {
  if (const std::string zone = journal::LocalZoneName(); !zone.empty()) {
    session.Run("SELECT set_config('TimeZone', $1, false)", PgParams().Text(zone), silence);
  }
}

}  // namespace tillview::server
