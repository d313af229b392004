/*
 * Forwards the journal's timed and end-of-program duties to the Engine's journal; each does
 * nothing while no journal is in use.
 */
#include "core/journal_duties.h"

#include "core/engine.h"

namespace tillview {

void RetryJournal(Engine& engine) {
  if (engine.journal != nullptr) {
    engine.journal->RetryWaiting();
  }
}

void WriteJournalTaken(Engine& engine) {
  if (engine.journal != nullptr) {
    engine.journal->WriteTaken();
  }
}

void KeepJournalAtEnd(Engine& engine) {
  if (engine.journal != nullptr) {
    // Waits at most kJournalEndBound (300 ms) for a journal that another program holds.
    engine.journal->KeepEverythingAtEnd(kJournalEndBound);
  }
}

}  // namespace tillview
