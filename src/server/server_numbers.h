#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "journal/journal_entry.h"
#include "server/pg_session.h"
#include "server/server_address.h"

namespace tillview::server {

// The highest row and receipt numbers the journal server holds of the till named `till`: what a
// journal begun afresh on that till goes on after, so that its rows are new to the server and
// are taken, not refused as another till's. Zeros for a server without the journal's tables;
// nothing, with why, when the server cannot be asked within `silence`.
std::optional<journal::NumbersGiven> NumbersOnServer(const ServerAddress& server,
                                                     const std::string& till,
                                                     std::chrono::milliseconds silence,
                                                     std::string& problem);
// The same on a session open on the server.
std::optional<journal::NumbersGiven> NumbersOnServer(PgSession& session, const std::string& till,
                                                     std::chrono::milliseconds silence,
                                                     std::string& problem);

}  // namespace tillview::server
