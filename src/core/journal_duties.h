#pragma once

#include <chrono>

namespace tillview {

struct Engine;

// Rows the journal would not take (another program held it, the disk was full) are tried again
// this often, whether or not the register sends anything meanwhile.
inline constexpr std::chrono::seconds kJournalRetryInterval{1};

// The timed duty of the journal: waiting rows are written once their retry time has come.
void RetryJournal(Engine& engine);

// The end of a wake of the register, once the panel shows what its passes did: the journal writes
// the rows it held back meanwhile.
void WriteJournalTaken(Engine& engine);

// How long the end of the program waits for a journal that another program holds: short enough
// that the panel still closes at once for the user.
inline constexpr std::chrono::milliseconds kJournalEndBound{300};

// The end of the program, whichever way it comes: the rows that wait for the journal are written,
// or kept in the recovery file for the next start, and the journal is closed cleanly. Call it once
// the link is closed, so that nothing more comes, and before the process ends.
void KeepJournalAtEnd(Engine& engine);

}  // namespace tillview
