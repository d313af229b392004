/*
 * Reads a server address through libpq's own parser, refuses any text that carries a secret
 * option, and builds a display form and a place key from the parsed options. ParsedOptions owns
 * libpq's parse and frees it when it goes. Words walks the option array, skips unset and secret
 * options, and keeps those a filter accepts. ParseServerAddress and WithoutCredentials both build
 * their text this way, with different filters and different handling of secrets.
 */
#include "server/server_address.h"

#include <libpq-fe.h>

#include <array>
#include <memory>

#include "words/own_words.h"

namespace tillview::server {
namespace {

// What libpq made of a connection string, freed when it goes.
struct ParsedOptions {
  explicit ParsedOptions(std::string_view text) {
    const std::string terminated(text);
    char* error = nullptr;
    // PQconninfoParse gives null when it cannot read the string, which leaves options empty;
    // callers test for that.
    options.reset(PQconninfoParse(terminated.c_str(), &error));
    PQfreemem(error);  // libpq's words may quote the string, secret and all: never shown
  }
  struct Free {
    void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
  };
  std::unique_ptr<PQconninfoOption, Free> options;
};

// libpq marks the options that hold a secret ("password", "sslpassword") so that no dialog ever
// shows them.
bool IsSecret(const PQconninfoOption& option) {
  return option.dispchar != nullptr && option.dispchar[0] == '*';
}

// A value as key=value words write it: quoted when it is empty or holds blanks, quotes or
// backslashes.
std::string Quoted(std::string_view value) {
  // Examples: "a b" becomes 'a b', "it's" becomes 'it\'s', and an empty value becomes ''.
  if (!value.empty() && value.find_first_of(" \t\n'\\") == std::string_view::npos) {
    return std::string(value);
  }
  std::string quoted = "'";
  for (const char character : value) {
    if (character == '\'' || character == '\\') {
      quoted += '\\';
    }
    quoted += character;
  }
  return quoted + "'";
}

std::string Words(const PQconninfoOption* options, bool (*wanted)(std::string_view keyword)) {
  std::string words;
  // libpq ends its option array with an entry whose keyword is null.
  for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
    if (option->val == nullptr || IsSecret(*option) || !wanted(option->keyword)) {
      continue;
    }
    // Options are joined with single blanks, in libpq's order, for example "host=db port=5432".
    words += (words.empty() ? "" : " ") + std::string(option->keyword) + "=" + Quoted(option->val);
  }
  return words;
}

bool AnyOption(std::string_view /*keyword*/) {
  return true;
}

bool NamesThePlace(std::string_view keyword) {
  constexpr std::array<std::string_view, 4> kPlace = {"host", "hostaddr", "port", "dbname"};
  for (const std::string_view place : kPlace) {
    if (keyword == place) {
      return true;
    }
  }
  return false;
}

constexpr const char* kUnreadable =
    OWN_WORDS("journal server", "a connection string that libpq cannot read");

}  // namespace

bool LooksLikeConnectionString(std::string_view text) {
  return text.starts_with("postgresql://") || text.starts_with("postgres://") ||
         text.find('=') != std::string_view::npos;
}

std::optional<ServerAddress> ParseServerAddress(std::string_view text, std::string& problem) {
  const ParsedOptions parsed(text);
  // A text that does not look like a connection string is refused with the same reason as one
  // libpq cannot read.
  if (!LooksLikeConnectionString(text) || !parsed.options) {
    problem = OwnWords("journal server",
                       "a connection string that libpq cannot read: give a URI such as "
                       "postgresql://journal.shop.lan/tillview, or words such as "
                       "\"host=journal.shop.lan dbname=tillview\"");
    return std::nullopt;
  }
  for (const PQconninfoOption* option = parsed.options.get(); option->keyword != nullptr;
       ++option) {
    // Only the option's keyword goes into the reason, never its value.
    if (option->val != nullptr && IsSecret(*option)) {
      problem = FillIn(OwnWords("journal server",
                                "the connection string holds a %1, which Tillview never takes on "
                                "its command line or in its settings: put it in the password file "
                                "instead (~/.pgpass, or the file PGPASSFILE names, readable by "
                                "you alone)"),
                       {option->keyword});
      return std::nullopt;
    }
  }
  ServerAddress address;
  address.connection = std::string(text);
  address.shown = Words(parsed.options.get(), AnyOption);
  // Only host, hostaddr, port and dbname count, so strings that differ in options such as sslmode
  // give the same place.
  address.place = Words(parsed.options.get(), NamesThePlace);
  // Secrets were refused above, so an empty result means no option was set.
  if (address.shown.empty()) {
    address.shown = "(libpq's defaults)";
  }
  return address;
}

std::string WithoutCredentials(std::string_view text) {
  const ParsedOptions parsed(text);
  // A phrase stands in for the text, since the text may hold a secret.
  if (!parsed.options) {
    return "(" + OwnWords("journal server", kUnreadable) + ")";
  }
  // Unlike ParseServerAddress, this does not refuse secret options; it leaves them out.
  return Words(parsed.options.get(), AnyOption);
}

}  // namespace tillview::server
