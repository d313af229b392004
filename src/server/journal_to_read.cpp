#include "server/journal_to_read.h"

#include "journal/journal_reader.h"
#include "journal/journal_schema.h"
#include "server/server_reader.h"
#include "words/own_words.h"

namespace tillview::server {
namespace {

// The journal window reads on a thread of its own, which it interrupts whenever the reading is no
// longer wanted: a search of a big server may take its time. Connecting stays short, as the
// window's close waits for the connection under way and a fallback to this till's own journal
// should not keep the user waiting.
constexpr PgSession::Duration kAnswerSilence = std::chrono::seconds(30);
constexpr PgSession::Duration kConnectSilence = std::chrono::seconds(2);

}  // namespace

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
    std::string problem = FillIn(
        OwnWords("journal server", "the journal server %1 cannot be reached now"), {server->shown});
    if (serverReachable) {
      auto reader = std::make_unique<ServerJournalReader>(*server, kAnswerSilence, kConnectSilence);
      if (reader->Open(problem)) {
        JournalToRead opened;
        opened.source = std::move(reader);
        return opened;
      }
    }
    JournalToRead own = OpenJournalFile(shopFolder / journal::kJournalFileName);
    own.note =
        FillIn(OwnWords("journal server", "This till's own journal is shown: %1."), {problem});
    return own;
  }
  return OpenJournalFile(shopFolder / journal::kJournalFileName);
}

}  // namespace tillview::server
