#pragma once

#include <string>

#include "server/pg_session.h"

namespace tillview::server {

// The journal's layout on the server that this program writes and reads: the local journal's
// tables, each row with the till it came from, in a schema "tillview" of their own, and
// tillview.schema_version saying which layout stands there.
inline constexpr int kServerSchemaVersion = 6;

enum class SchemaState {
  kReady,        // the server has this program's layout (made or brought up to date just now)
  kNewer,        // the server has a newer layout, which this program does not know: left alone
  kDenied,       // the layout is missing or old, and this connection may not make it
  kKeysMissing,  // the layout stands, but keys that keep each row once are gone: left alone
  kEncoding,     // the database's encoding (in `problem`) cannot hold the layout: left alone
  kFailed,       // the server did not answer, or failed otherwise
};

struct SchemaCheck {
  SchemaState state = SchemaState::kFailed;
  int version = 0;      // the layout found on the server (0: none)
  std::string problem;  // the server's words when it is not ready; the keys missing
};

// What the server's tables are, in words that follow "The journal server NAME ", the same on the
// panel (where the sender adds what becomes of this till's lines) and on the command line. The
// server's own words for a refusal or a failure are not in them: each says those as it tells.
std::string SchemaWords(const SchemaCheck& check);

// Makes the journal's tables on the server when they are missing, or brings them up to this
// program's layout, step by step, in one transaction that other tills starting at the same moment
// wait for; a server whose layout is this program's is left as it is. Either way the tables'
// keys are checked: tables that lack one are refused, never written twice.
SchemaCheck MakeSchemaReady(PgSession& session, PgSession::Duration silence);

// Sets the session's time zone to this PC's, by which the server keeps the days of the figures
// this session's rows add to (and counts them, when it brings the layout up to date). A zone the
// server does not know leaves the session's as it was: a report then finds the days' bounds are
// not its own, and reads the lines.
void KeepThisTillsTime(PgSession& session, PgSession::Duration silence);

}  // namespace tillview::server
