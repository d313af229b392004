#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "journal/journal_chain.h"

namespace tillview::journal {

// The chain's head kept outside the journal's file: the number and hash of the last row written.
// Whoever rewrites the file (rows taken from its end, its chain_head written back to fit) does
// not rewrite these marks, which the verifier compares with the journal.
struct HeadMark {
  std::int64_t sequence = 0;
  ChainHash hash{};
};

// The mark of the journal `journalFile` in the user's state folder, beside its recovery file
// ("...journal.sqlite.head"); empty when there is no state folder.
std::filesystem::path HeadMarkFileFor(const std::filesystem::path& journalFile);

// The mark a file holds, if it holds one.
std::optional<HeadMark> ReadHeadMark(const std::filesystem::path& file);

// The head recorded in a copy of the journal (a daily copy), read-only; none when it has none.
std::optional<HeadMark> HeadOfJournalCopy(const std::filesystem::path& copy);
// The newest daily copy in `folder` (daily_copies.h) and its head, if there is one.
std::optional<std::filesystem::path> NewestDailyCopy(const std::filesystem::path& folder);

// Keeps the mark in its file as the journal's writer commits rows: a few bytes written in place,
// never synced (a mark a power cut takes back is older, never wrong). The mark only moves on: a
// head behind it (a journal whose end was taken) leaves it where it was.
class HeadMarkKeeper {
 public:
  explicit HeadMarkKeeper(std::filesystem::path file) : file_(std::move(file)) {}
  ~HeadMarkKeeper();
  HeadMarkKeeper(const HeadMarkKeeper&) = delete;
  HeadMarkKeeper& operator=(const HeadMarkKeeper&) = delete;

  void Keep(const HeadMark& head);
  // The journal was moved aside and is begun afresh: its mark goes with it.
  void Forget();

 private:
  std::filesystem::path file_;
  int descriptor_ = -1;
  std::optional<std::int64_t> kept_;
};

}  // namespace tillview::journal
