#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "journal/journal_entry.h"

namespace tillview::journal {

// What kept a store from doing what it was asked.
enum class StoreTrouble {
  kNone,
  kLocked,        // another program holds the journal
  kFull,          // no room left on the disk
  kUnwritable,    // the folder or the file may not be written
  kDamaged,       // not a database, not a journal, or corrupt: to be moved aside
  kNewerVersion,  // written by a newer program: left alone
  kOther,
};

// Why a journal is kept aside under a dated name: it is damaged, or it is behind the numbers this
// till has given (a backup brought back, a journal begun afresh) and a new one goes on after them.
enum class AsideReason { kDamaged, kBehind };

struct StoreOutcome {
  StoreTrouble trouble = StoreTrouble::kNone;
  std::string detail;  // the store's own words, for the log

  bool Ok() const { return trouble == StoreTrouble::kNone; }
};

// Where the journal's rows are kept. The rows come numbered; a store writes each batch whole or
// not at all, in the order given. One store is the local file; others (a server the local
// journal is forwarded to) may follow behind the same interface.
class JournalStore {
 public:
  virtual ~JournalStore() = default;

  // Opens (making it when there is none) and reads where the journal left off.
  virtual StoreOutcome Open(JournalTail& tail) = 0;
  // Closes cleanly: a store with a log of its own leaves it empty.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  // Writes the rows and the receipts they changed, in one transaction.
  virtual StoreOutcome Append(std::span<const JournalEntry> entries,
                              std::span<const ReceiptRow> receipts) = 0;

  // Keeps the journal under a dated name beside it that says `why`, so that a new one can start;
  // nothing is deleted. Closes the store first. Gives the name it was kept under, or says why it
  // could not.
  virtual StoreOutcome MoveAside(UtcMillis now, AsideReason why, std::string& keptAs) = 0;

  // The rows from number `first` on, in order, as they were taken (their numbers and receipts
  // cleared): what goes on into a new journal when this one is kept aside behind others' numbers.
  virtual StoreOutcome RowsFrom(std::int64_t first, std::vector<JournalEntry>& rows) = 0;

  // How long a write waits for a lock another program holds before it says the journal is
  // locked; the default, a few milliseconds, keeps the mirror from ever waiting.
  virtual void SetLockPatience(std::chrono::milliseconds patience) = 0;

  // The journal's place, for messages.
  virtual std::string Where() const = 0;
};

}  // namespace tillview::journal
