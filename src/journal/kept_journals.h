#pragma once

#include <filesystem>
#include <string_view>

#include "journal/journal_entry.h"
#include "journal/journal_store.h"

namespace tillview::journal {

// What the name of a journal kept aside says between its stem and its date: "journal-damaged-...",
// "journal-behind-...".
constexpr std::string_view KeptAsideInfix(AsideReason why) {
  return why == AsideReason::kDamaged ? "-damaged-" : "-behind-";
}

// The journals kept aside beside `journalFile` (damaged, or behind the numbers given elsewhere)
// and the highest numbers they still show.
struct KeptJournals {
  int count = 0;
  NumbersGiven numbers;
};

// Reads every damaged journal kept beside `journalFile` as far as it can be read: a file whose
// pages fail part of the way still gives the numbers of the pages before, and the receipts' and
// the forwarded mark's tables give the rows they name. The kept files are only read, never
// changed.
KeptJournals ReadKeptJournals(const std::filesystem::path& journalFile);

// The highest numbers a journal file shows as far as it can be read, read the same way; zeros for
// a file that is not a journal.
NumbersGiven NumbersInJournalFile(const std::filesystem::path& file);

}  // namespace tillview::journal
