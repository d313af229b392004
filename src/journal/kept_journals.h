#pragma once

#include <filesystem>

#include "journal/journal_entry.h"

namespace tillview::journal {

// The damaged journals kept aside beside `journalFile` ("journal-damaged-*.sqlite") and the
// highest numbers they still show.
struct KeptJournals {
  int count = 0;
  NumbersGiven numbers;
};

// Reads every damaged journal kept beside `journalFile` as far as it can be read: a file whose
// pages fail part of the way still gives the numbers of the pages before, and the receipts' and
// the forwarded mark's tables give the rows they name. The kept files are only read, never
// changed.
KeptJournals ReadKeptJournals(const std::filesystem::path& journalFile);

}  // namespace tillview::journal
