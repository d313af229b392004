#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>

#include "journal/checkpointer.h"
#include "journal/day_figure_table.h"
#include "journal/head_mark.h"
#include "journal/journal_chain.h"
#include "journal/journal_store.h"
#include "journal/sqlite_connection.h"

namespace tillview::journal {

// The journal in one SQLite file with a write-ahead log. A commit is in the log before Append
// returns, so a process that is killed loses nothing it had written; the log reaches the disk
// itself at checkpoints, which a thread of the store's own makes, so that Append never waits for
// the disk to sync. The store never waits for a lock either: a journal another program holds is
// reported at once, and the caller tries again later.
class SqliteJournalStore : public JournalStore {
 public:
  // The log is emptied whenever it has grown past `logLimit` bytes, which a flood of lines faster
  // than the checkpoints would otherwise let it do without end.
  static constexpr std::int64_t kLogLimit = std::int64_t{64} * 1024 * 1024;

  explicit SqliteJournalStore(std::filesystem::path file, std::int64_t logLimit = kLogLimit);

  StoreOutcome Open(JournalTail& tail) override;
  void Close() override;
  bool IsOpen() const override { return connection_.IsOpen(); }
  StoreOutcome Append(std::span<const JournalEntry> entries,
                      std::span<const ReceiptRow> receipts) override;
  StoreOutcome MoveAside(UtcMillis now, AsideReason why, std::string& keptAs) override;
  StoreOutcome RowsFrom(std::int64_t first, std::vector<JournalEntry>& rows) override;
  void SetLockPatience(std::chrono::milliseconds patience) override;
  // Keeps the mark of the chain's head in `file` too (head_mark.h) after each commit.
  void KeepHeadMarkIn(std::filesystem::path file);
  std::string Where() const override { return file_.string(); }

 private:
  StoreOutcome Failure(int code, std::string_view doing);
  StoreOutcome MakeReady();
  StoreOutcome Upgrade(std::int64_t fromVersion);
  StoreOutcome ReadTail(JournalTail& tail);
  StoreOutcome Prepare();
  StoreOutcome PrepareFailure(int code);
  int CountSales(const std::set<std::int64_t>& sales, int sign, DayFigureBook& book);
  int Write(const JournalEntry& entry);
  int Write(const ReceiptRow& receipt);
  int StartTheChain(const JournalEntry& first);
  int WriteChainHead(std::int64_t sequence);
  static int LogGrew(void* store, sqlite3* database, const char* name, int pages);

  std::filesystem::path file_;
  Connection connection_;
  Statement begin_;
  Statement commit_;
  Statement rollback_;
  Statement insertLine_;
  Statement insertTraffic_;
  Statement upsertReceipt_;
  Statement insertChainStart_;
  Statement writeChainHead_;
  DayFigureKeeper dayFigures_;
  // The hash of the journal's last row, which the next row follows; none before the chain's
  // first row (a new journal, or one kept by an older program).
  std::optional<ChainHash> chainHead_;
  bool chainStarted_ = false;
  std::unique_ptr<Checkpointer> checkpointer_;
  std::unique_ptr<HeadMarkKeeper> headMark_;
  std::chrono::microseconds lockPatience_{10'000};  // read by SQLite's busy handler
  std::int64_t logLimit_;
  int logLimitPages_ = 0;
};

// The SQLite failure `code` as a trouble of the journal; `systemError` is the errno behind it.
StoreTrouble TroubleOf(int code, int systemError);

}  // namespace tillview::journal
