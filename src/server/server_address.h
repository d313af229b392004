#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tillview::server {

// The PostgreSQL server a shop's journal goes to, as libpq's connection string names it: a URI
// ("postgresql://journal.shop.lan/tillview?sslmode=verify-full") or key=value words
// ("host=journal.shop.lan dbname=tillview sslmode=verify-full"). Passwords never stand in it:
// libpq takes them from the password file (~/.pgpass, or the file PGPASSFILE names).
struct ServerAddress {
  std::string connection;  // as given
  std::string shown;       // for messages and logs: its words without any credential
  std::string place;       // host, port and database: whose forwarded rows a till keeps count of
};

// The address `text` names, or nothing with the reason in `problem`: a connection string libpq
// cannot read, or one that carries a password (or a client key's password), which is refused with
// a word on the password file. The reason never repeats the text, which may hold a secret.
std::optional<ServerAddress> ParseServerAddress(std::string_view text, std::string& problem);

// Whether `text` is meant as a connection string: a postgresql:// or postgres:// URI, or words
// with "=" in them.
bool LooksLikeConnectionString(std::string_view text);

// `text` for a message or a log: its words without credentials, or a phrase when libpq cannot
// read it.
std::string WithoutCredentials(std::string_view text);

}  // namespace tillview::server
