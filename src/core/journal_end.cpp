/*
 * Closes the journal at program end, bounded by kJournalEndBound; does nothing without a journal.
 */
#include "core/journal_end.h"

#include "state/engine.h"

namespace tillview {

void KeepJournalAtEnd(Engine& engine) {
  if (engine.journal != nullptr) {
    engine.journal->KeepEverythingAtEnd(kJournalEndBound);
  }
}

}  // namespace tillview
