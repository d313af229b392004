#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "journal/journal_source.h"
#include "server/server_address.h"

namespace tillview::server {

// The journal that the journal window reads.
struct JournalToRead {
  std::unique_ptr<journal::JournalSource> source;  // none when no journal can be read
  std::string note;     // why this till's own journal stands in for the server's
  std::string problem;  // why none can be read
};

// This till's own journal file.
JournalToRead OpenJournalFile(const std::filesystem::path& file);

// The journal server's, when the shop has one and it could be reached a moment ago; else this
// till's own, with a note saying why when the shop has a server.
JournalToRead OpenJournalToRead(const std::filesystem::path& shopFolder,
                                const std::optional<ServerAddress>& server, bool serverReachable);

}  // namespace tillview::server
