#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "journal/journal_entry.h"
#include "journal/journal_store.h"
#include "journal/recovery_file.h"
#include "state/journal.h"

namespace tillview::journal {

// The shop's journal as the engine feeds it: numbers every row, groups the print lines into
// receipts, keeps the receipts' figures, and writes each item to the store before the engine goes
// on, or, in the program, the items of a wake of the register together once the panel shows them.
// When the store fails, the rows wait in memory, in order, and are written when it works
// again; the trouble is told once, in words, and the store is tried again after a while. A
// damaged journal is moved aside and a new one started at once, its numbering going on after the
// highest numbers that can still be read anywhere. Nothing is ever deleted.
class ShopJournal : public Journal {
 public:
  using Clock = std::function<UtcMillis()>;
  // Called with the words for the panel whenever they change; empty when all is well.
  using StatusListener = std::function<void(const std::string& words)>;
  // Called after each write with the sequence number of the last row written, on the thread that
  // feeds the journal: what forwards the journal elsewhere wakes up. It must return at once.
  using WrittenListener = std::function<void(std::int64_t lastSequence)>;

  struct Settings {
    UtcMillis retryAfter = 5000;        // how long a failed store is left alone
    std::size_t mostWaiting = 200'000;  // rows kept in memory while the store fails
    std::size_t mostPerWrite = 2000;    // rows written at once when many wait
    // Where rows the journal would not take at the end wait for the next start, which takes
    // them in first; none keeps them nowhere.
    std::filesystem::path recoveryFile;
    // Where they go when the recovery file cannot be written (its folder cannot be made, the
    // disk is full), tried in order; the start takes in the rows of every one it finds.
    std::vector<std::filesystem::path> recoveryFallbacks;
    // Asked once, when a journal is begun afresh after a damaged one at the start, for the
    // numbers given elsewhere (the journal server's for this till), which the damaged journal may
    // no longer show; it may take a moment. None asks nothing.
    std::function<NumbersGiven()> numbersElsewhere;
    // Where the numbers given are kept apart from the journal, written after each write
    // (NumberingMarkFor); a journal found behind them at the start is kept aside and a new one
    // goes on after them. None keeps no mark.
    std::filesystem::path numberingMark;
    // Asked once, at the start, for the numbers the journal's other copies show (the daily
    // copies), which count as the mark does. None asks nothing.
    std::function<NumbersGiven()> numbersInCopies;
    // Rows wait for WriteTaken (the host calls it at the end of each wake of the register, once
    // the panel shows the items) and are written together, not each before the engine goes on;
    // a wake's rows are then in one transaction, and the window does not wait for the disk.
    bool writeAtEndOfWake = false;
  };

  // Opens the store at once, so that trouble shows from the start. `log` takes one line for each
  // change of the journal's state (standard error in the program).
  ShopJournal(std::unique_ptr<JournalStore> store, Clock clock, StatusListener onStatus,
              std::ostream& log, Settings settings);
  ShopJournal(std::unique_ptr<JournalStore> store, Clock clock, StatusListener onStatus,
              std::ostream& log);

  void TakePrintLine(const PrintLineRecord& line) override;
  void TakeTraffic(TrafficDirection direction, std::string_view text) override;

  void BreakOffReceipt() override;
  void RetryWaiting() override;
  void WriteTaken() override;
  void KeepEverythingAtEnd(std::chrono::milliseconds bound) override;

  void SetWrittenListener(WrittenListener listener) { onWritten_ = std::move(listener); }

  // From any thread: `where` (the journal server) holds this till's rows up to the numbers
  // `elsewhere`, and this journal's rows from `partedAt` on are not those it holds (the journal
  // was brought back from a backup, or begun afresh). At its next item or retry the journal is
  // kept aside, a new one goes on after every number given, and the rows from `partedAt` on go on
  // in it as new rows; the panel and the log say so.
  void RejoinAfter(const NumbersGiven& elsewhere, std::int64_t partedAt, std::string where);

  // The words last told; empty when the journal works.
  const std::string& Status() const { return status_; }
  // Rows not written yet.
  std::size_t Waiting() const { return waiting_.size(); }
  // Rows given up because too many waited.
  std::uint64_t Dropped() const { return dropped_; }
  // Rows that waited in the recovery file at the start and are written now.
  std::size_t Recovered() const { return recovered_; }

 private:
  // Where the numbering stands: the last row written and the receipt in progress.
  struct Numbering {
    std::int64_t lastSequence = 0;
    std::int64_t lastReceiptNumber = 0;
    std::optional<ReceiptRow> receipt;
    bool lastLineWasHeader = false;
    // The receipt was broken off with no row after it: the next row carries it on (the server
    // takes a receipt with the rows that changed it).
    bool brokenOffUnsent = false;
  };

  // A rejoin asked for by RejoinAfter, waiting for the journal's thread.
  struct Rejoin {
    NumbersGiven elsewhere;
    std::int64_t partedAt = 0;
    std::string where;
  };

  void Take(JournalEntry entry);
  void TakeUpRejoin();
  bool BeginAfter(UtcMillis now, const NumbersGiven& elsewhere, std::int64_t partedAt,
                  const std::function<std::string(const std::string& keptAs)>& whatHappened);
  void KeepTheMark();
  void WriteWaiting();
  void WriteAllWaiting();
  void ForgetWritten(std::size_t count);
  void TakeInRecoveryFile();
  void FinishRecoveryFile();
  void KeepWaitingInRecoveryFile();
  std::vector<std::filesystem::path> RecoveryPlaces() const;
  void TakeInRecoveryFile(const std::filesystem::path& file);
  bool OpenStore(UtcMillis now);
  bool BeginAfresh(UtcMillis now, const StoreOutcome& damage);
  void Number(JournalEntry& entry, Numbering& numbering, std::vector<ReceiptRow>& changed) const;
  static void BreakOffAfter(const JournalEntry& entry, Numbering& numbering);
  void Adopt(const JournalTail& tail);
  void GoOnAfter(const JournalTail& tail);
  void Fail(UtcMillis now, const StoreOutcome& outcome);
  void Recover();
  void Tell(std::string words, const std::string& detail);

  std::unique_ptr<JournalStore> store_;
  Clock clock_;
  StatusListener onStatus_;
  WrittenListener onWritten_;
  std::ostream& log_;
  Settings settings_;

  Numbering numbering_;
  std::vector<JournalEntry> waiting_;  // oldest first
  std::vector<ReceiptRow> changedReceipts_;
  bool failing_ = false;
  UtcMillis retryAt_ = 0;
  std::uint64_t dropped_ = 0;
  std::string status_;
  std::size_t fromRecoveryFile_ = 0;  // the oldest waiting rows came from the recovery file
  std::size_t recovered_ = 0;
  // The recovery files whose rows were taken in at the start and wait with this run's.
  std::vector<std::filesystem::path> takenIn_;
  // The numbers kept apart from the journal (its mark and its copies), as read at the start.
  NumbersGiven keptApart_;
  std::optional<NumberingMarkWriter> mark_;
  bool markTroubleTold_ = false;
  std::mutex rejoinMutex_;
  std::optional<Rejoin> rejoin_;  // guarded by rejoinMutex_
  std::atomic<bool> rejoinAsked_{false};
};

// The journal "journal.sqlite" of a shop folder, on the system's clock, with its recovery file in
// the user's state folder, else in the shop folder, else in the runtime folder; the other
// settings as given.
std::unique_ptr<ShopJournal> OpenShopJournal(const std::filesystem::path& shopFolder,
                                             ShopJournal::StatusListener onStatus,
                                             std::ostream& log,
                                             ShopJournal::Settings settings = {});

}  // namespace tillview::journal
