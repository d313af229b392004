#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal_chain.h"

namespace tillview::journal {

// One kept row as the verifier sees it: its number, its hashes as kept, and the hash its contents
// give after the previous hash it keeps.
struct ChainLink {
  std::int64_t sequence = 0;
  std::optional<ChainHash> previous;  // none: kept without a hash
  std::optional<ChainHash> hash;
  std::optional<ChainHash> recomputed;
};

// What the journal itself says about its chain, where it says it: the row the chain began at, the
// rows kept before it without a hash, and a row that must be there (the last one written, with
// its hash, in a till's own journal; the last a receipt's figures name, on a server).
struct ChainRecord {
  std::optional<std::int64_t> startSequence;
  std::int64_t unchainedRows = 0;
  std::optional<std::int64_t> headSequence;
  std::optional<ChainHash> headHash;
  bool keepsHead =
      false;  // a till's own journal: the head is its last row, written with each batch
  // The first row of the second encoding (journal_chain.h); none: every row is of the first.
  std::optional<std::int64_t> keptColumnsFrom;
};

struct ChainReport {
  std::vector<std::string> faults;  // "seq N: changed", "seq N..M: missing", "seq N: inserted"
  std::int64_t rows = 0;
  std::int64_t firstSequence = 0;
  std::int64_t lastSequence = 0;
  std::optional<std::int64_t> chainStart;  // the first row with a hash
  std::int64_t unchainedRows = 0;          // rows before it, kept without a hash
  std::vector<std::int64_t> beganAgain;    // rows where a chain began afresh (a journal restarted)
};

// Walks a journal's rows in the order of their numbers and tells each fault at its number: a row
// whose contents no longer give its hash was changed; a row that the chain passes over (the next
// row follows the one before it) was put in; a number skipped, or rows after the last one the
// journal wrote, are missing. A row that does not follow a changed or missing one is not told
// again.
class ChainWalk {
 public:
  explicit ChainWalk(ChainRecord record);

  // The rows in the order of their numbers; two under one number come one after the other.
  void Take(const ChainLink& link);
  ChainReport Finish();

 private:
  void Judge(const ChainLink& row, const ChainLink* next);
  void JudgeChained(const ChainLink& row, const ChainLink* next);
  // `pattern` is the fault's words (marked for translation), %1 standing for the row's number.
  void Fault(std::int64_t sequence, std::string_view pattern);
  void Missing(std::int64_t first, std::int64_t last);
  void Kept(const ChainLink& row, bool faulty);

  ChainRecord record_;
  ChainReport report_;
  std::optional<ChainLink> pending_;
  std::optional<std::int64_t> expected_;  // the number the next row should have
  std::optional<ChainHash> lastGood_;     // the hash the next row should follow
  std::int64_t lastGoodSequence_ = 0;
  bool troubleBefore_ = false;         // the row before was told as a fault
  std::optional<ChainHash> lastHash_;  // of the last row read
};

class Connection;

// Where a journal's head is marked outside its file (head_mark.h): the mark in the user's state
// folder, and the folder of its daily copies, whose newest holds the head of its day. Empty: not
// looked at.
struct HeadMarkPlaces {
  std::filesystem::path markFile;
  std::filesystem::path dailyCopies;
};

// Verifies the journal in the SQLite file `file`, read-only: its chain, its head against the
// marks kept elsewhere (its mark in the state folder, and the newest copy in `dailyCopies` when
// given), and its receipts' and days' figures against its lines. False, with `problem`, when it
// cannot be read; faults are in the report.
bool VerifyJournalFile(const std::filesystem::path& file, ChainReport& report, std::string& problem,
                       const std::filesystem::path& dailyCopies = {});
// The same on a connection open on the journal `name`, in one read transaction.
bool VerifyJournal(Connection& connection, const std::string& name, ChainReport& report,
                   std::string& problem, const HeadMarkPlaces& marks = {});

// The report's one-line summary: the rows, their numbers and where the chain began.
std::string ChainSummary(const ChainReport& report);

}  // namespace tillview::journal
