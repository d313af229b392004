#include "server/journal_to_read.h"

#include "journal/journal_reader.h"
#include "journal/journal_schema.h"
#include "server/server_reader.h"

namespace tillview::server {

JournalToRead OpenJournalFile(const std::filesystem::path& file) {
  JournalToRead opened;
  auto reader = std::make_unique<journal::JournalReader>();
  if (reader->Open(file, opened.problem)) {
    opened.source = std::move(reader);
  }
  return opened;
}

JournalToRead OpenJournalToRead(const std::filesystem::path& shopFolder,
                                const std::optional<ServerAddress>& server, bool serverReachable) {
  if (server) {
    std::string problem = "the journal server " + server->shown + " cannot be reached now";
    if (serverReachable) {
      auto reader = std::make_unique<ServerJournalReader>(*server);
      if (reader->Open(problem)) {
        JournalToRead opened;
        opened.source = std::move(reader);
        return opened;
      }
    }
    JournalToRead own = OpenJournalFile(shopFolder / journal::kJournalFileName);
    own.note = "This till's own journal is shown: " + problem + ".";
    return own;
  }
  return OpenJournalFile(shopFolder / journal::kJournalFileName);
}

}  // namespace tillview::server
