#pragma once

#include <optional>
#include <string>

#include "server/pg_session.h"

namespace tillview::server {

// Each row reaches the server once because the server refuses a second row under the same key:
// the till's name, and its own sequence number (or receipt and last row). Those keys are the
// tables' primary keys; an owner who dropped one would get every row sent again twice.
// Gives the keys missing from the server's tables in words ("" when all stand), or nothing, with
// `problem` set, when the server could not be asked.
std::optional<std::string> MissingKeys(PgSession& session, PgSession::Duration silence,
                                       std::string& problem);

}  // namespace tillview::server
