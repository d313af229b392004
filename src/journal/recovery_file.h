#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "journal/journal_entry.h"

namespace tillview::journal {

// The file where rows the journal would not take at the end of the program wait for the next
// start: one per journal, in the user's state folder, readable and writable by the user alone.
// The rows keep all the journal stores of them (time, text, figures, what a line was printed for,
// its payment key, the demonstration's mark; recovery_line.h) but no numbers: the journal numbers
// them when it takes them in, after the rows it already holds.

// A file the journal keeps apart from itself: in $XDG_STATE_HOME/tillview/, or
// ~/.local/state/tillview/ when XDG_STATE_HOME is unset or not absolute, its name the journal's
// whole path and `ending`. Empty when HOME is not absolute either.
std::filesystem::path StateFileFor(const std::filesystem::path& journalFile,
                                   std::string_view ending);

// The recovery file: StateFileFor(journalFile, ".waiting").
std::filesystem::path RecoveryFileFor(const std::filesystem::path& journalFile);

// Where the rows go when that file cannot be written (the state folder cannot be made, its disk is
// full): beside the journal ("journal.sqlite.waiting"), then in the user's runtime folder
// ($XDG_RUNTIME_DIR/tillview/, which lasts until the user logs out) when there is one.
std::vector<std::filesystem::path> RecoveryFallbacksFor(const std::filesystem::path& journalFile);

// The numbers the journal has given, kept apart from it beside its recovery file
// ("...journal.sqlite.numbers"): a journal brought back from a backup, or begun afresh after a
// damaged one, goes on after them even when nothing else remembers them. Empty when there is no
// state folder.
std::filesystem::path NumberingMarkFor(const std::filesystem::path& journalFile);
// Writes the mark in `file`: one line of a fixed length, in place of the one before, on a
// descriptor kept open, so that a write costs one system call; not synced, since a mark a power
// cut takes back is only older.
class NumberingMarkWriter {
 public:
  explicit NumberingMarkWriter(std::filesystem::path file) : file_(std::move(file)) {}
  ~NumberingMarkWriter();
  NumberingMarkWriter(const NumberingMarkWriter&) = delete;
  NumberingMarkWriter& operator=(const NumberingMarkWriter&) = delete;

  // False, with the reason, when it could not be written (it is tried again at the next write).
  bool Write(const NumbersGiven& numbers, std::string& problem);

 private:
  std::filesystem::path file_;
  int descriptor_ = -1;
};
// The mark as written; zeros when there is none or it cannot be read.
NumbersGiven ReadNumberingMark(const std::filesystem::path& file);

// Appends the rows to `file`, making it (mode 0600) and its folder (0700) when missing.
// False, with the reason, when they could not all be written.
bool AppendToRecoveryFile(const std::filesystem::path& file, std::span<const JournalEntry> rows,
                          std::string& problem);
// Puts exactly these rows in `file`, in place of what it held, in one step.
bool ReplaceRecoveryFile(const std::filesystem::path& file, std::span<const JournalEntry> rows,
                         std::string& problem);

// What a recovery file held.
struct RecoveredRows {
  std::vector<JournalEntry> rows;  // in the order they came
  std::size_t unreadable = 0;      // lines that are not a row: left in the file, not taken
  std::string problem;             // why the file could not be read at all; empty otherwise
};
RecoveredRows ReadRecoveryFile(const std::filesystem::path& file);

}  // namespace tillview::journal
