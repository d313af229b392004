#include "journal/shop_journal.h"

#include <algorithm>
#include <ostream>
#include <span>
#include <utility>

#include "journal/journal_schema.h"
#include "journal/recovery_file.h"
#include "journal/sqlite_store.h"
#include "words/message_prefix.h"
#include "words/own_words.h"

namespace tillview::journal {
namespace {

// What is wrong and what to do about it, for the panel, where the cashier reads it. The lines that
// wait are written by themselves once the trouble is mended.
std::string WordsFor(StoreTrouble trouble, const std::string& where) {
  switch (trouble) {
    case StoreTrouble::kLocked:
      return FillIn(OwnWords("journal",
                             "The journal is locked by another program: its lines wait and are "
                             "written when it is free. Close the program that has %1 open."),
                    {where});
    case StoreTrouble::kFull:
      return OwnWords("journal",
                      "The disk is full: the journal's lines wait until there is room. Delete or "
                      "move files you do not need from that disk.");
    case StoreTrouble::kNewerVersion:
      return FillIn(OwnWords("journal",
                             "The journal %1 was made by a newer Tillview and is left as it is: "
                             "its lines wait. Use that newer Tillview on this shop folder."),
                    {where});
    case StoreTrouble::kDamaged:
      return FillIn(OwnWords("journal",
                             "The journal %1 is damaged and cannot be moved aside: its lines "
                             "wait. Let your account write the shop folder, so that a new journal "
                             "can be started."),
                    {where});
    case StoreTrouble::kUnwritable:
    case StoreTrouble::kOther:
    case StoreTrouble::kNone:
      break;
  }
  return FillIn(OwnWords("journal",
                         "The journal %1 cannot be written: its lines wait. Let your account "
                         "write the shop folder, and see that its disk is there and not "
                         "read-only."),
                {where});
}

}  // namespace

ShopJournal::ShopJournal(std::unique_ptr<JournalStore> store, Clock clock, StatusListener onStatus,
                         std::ostream& log)
    : ShopJournal(std::move(store), std::move(clock), std::move(onStatus), log, Settings{}) {}

ShopJournal::ShopJournal(std::unique_ptr<JournalStore> store, Clock clock, StatusListener onStatus,
                         std::ostream& log, Settings settings)
    : store_(std::move(store)),
      clock_(std::move(clock)),
      onStatus_(std::move(onStatus)),
      log_(log),
      settings_(std::move(settings)) {
  keptApart_ = ReadNumberingMark(settings_.numberingMark);
  if (settings_.numbersInCopies) {
    keptApart_ = Highest(keptApart_, settings_.numbersInCopies());
  }
  OpenStore(clock_());
  TakeInRecoveryFile();
}

void ShopJournal::TakePrintLine(const PrintLineRecord& line) {
  JournalEntry entry;
  entry.kind = JournalEntry::Kind::kPrintLine;
  entry.typeLetter = line.typeLetter;
  entry.text.assign(line.text);
  entry.use = line.use;
  entry.amount = line.amount;
  entry.department = line.department;
  entry.saleTotal = line.saleTotal;
  entry.change = line.change;
  entry.operation = line.operation;
  entry.payment = line.payment;
  entry.demonstration = line.demonstration;
  Take(std::move(entry));
}

void ShopJournal::TakeTraffic(TrafficDirection direction, std::string_view text) {
  JournalEntry entry;
  entry.kind = JournalEntry::Kind::kTraffic;
  entry.direction = direction;
  entry.text.assign(text);
  Take(std::move(entry));
}

void ShopJournal::BreakOffReceipt() {
  if (!waiting_.empty()) {
    waiting_.back().breaksOffReceipt = true;
    return;
  }
  std::optional<ReceiptRow>& receipt = numbering_.receipt;
  if (!receipt || receipt->paid || receipt->brokenOff) {
    return;
  }
  receipt->brokenOff = true;
  numbering_.brokenOffUnsent = true;
  // Written at once for the reports; should that fail, it goes with the receipt's next write.
  if (store_->IsOpen() && !failing_) {
    store_->Append({}, std::span<const ReceiptRow>(&*receipt, 1));
  }
}

void ShopJournal::Take(JournalEntry entry) {
  TakeUpRejoin();
  const UtcMillis now = clock_();
  entry.at = now;
  if (waiting_.size() >= settings_.mostWaiting) {
    // The store has failed for so long that memory runs short: the oldest rows give way, a tenth
    // of them at once so that each item does not move them all.
    const std::size_t given = std::max<std::size_t>(1, waiting_.size() / 10);
    ForgetWritten(given);
    dropped_ += given;
  }
  waiting_.push_back(std::move(entry));
  // A flood writes as it comes all the same, so that no wake leaves a long wait behind.
  if (settings_.writeAtEndOfWake && waiting_.size() < settings_.mostPerWrite) {
    return;
  }
  if (failing_ && now < retryAt_) {
    return;
  }
  if (!store_->IsOpen() && !OpenStore(now)) {
    return;
  }
  WriteWaiting();
}

// Opens the store and takes up the numbering where the journal left off; a damaged journal is
// moved aside and a new one begun.
bool ShopJournal::OpenStore(UtcMillis now) {
  JournalTail tail;
  const StoreOutcome outcome = store_->Open(tail);
  if (outcome.trouble == StoreTrouble::kDamaged) {
    return BeginAfresh(now, outcome);
  }
  if (!outcome.Ok()) {
    Fail(now, outcome);
    return false;
  }
  Adopt(tail);
  if (tail.lastSequence > 0 && tail.lastSequence < keptApart_.lastSequence) {
    // Behind the numbers this till has given: a journal brought back from a backup. Its rows go on
    // being read where it is kept; the new journal never gives a number twice.
    return BeginAfter(now, keptApart_, tail.lastSequence + 1, [this](const std::string& keptAs) {
      return FillIn(
          OwnWords("journal",
                   "The journal is behind the numbers this till has given (up to row "
                   "%1, receipt %2, as kept apart from the journal): it was brought "
                   "back from a backup. It is kept as %3 and a new journal was "
                   "started; numbering goes on from row %4, receipt %5."),
          {std::to_string(keptApart_.lastSequence), std::to_string(keptApart_.lastReceiptNumber),
           keptAs, std::to_string(numbering_.lastSequence + 1),
           std::to_string(numbering_.lastReceiptNumber + 1)});
    });
  }
  return true;
}

void ShopJournal::RejoinAfter(const NumbersGiven& elsewhere, std::int64_t partedAt,
                              std::string where) {
  const std::lock_guard lock(rejoinMutex_);
  rejoin_ = Rejoin{elsewhere, partedAt, std::move(where)};
  rejoinAsked_ = true;
}

// On the journal's thread: the rejoin asked for, once the journal can be written.
void ShopJournal::TakeUpRejoin() {
  if (!rejoinAsked_.load()) {
    return;
  }
  std::optional<Rejoin> asked;
  {
    const std::lock_guard lock(rejoinMutex_);
    asked = std::exchange(rejoin_, std::nullopt);
    rejoinAsked_ = false;
  }
  const UtcMillis now = clock_();
  if (asked && (store_->IsOpen() || OpenStore(now))) {
    WriteAllWaiting();  // the rows taken so far are numbered in this journal, and carried with it
  }
  if (!asked || !store_->IsOpen()) {
    if (asked) {
      const std::lock_guard lock(rejoinMutex_);
      rejoin_ = rejoin_ ? rejoin_ : asked;  // tried again once the journal works
      rejoinAsked_ = true;
    }
    return;
  }
  const std::int64_t partedAt = asked->partedAt;
  const std::int64_t lastBefore = numbering_.lastSequence;
  BeginAfter(now, asked->elsewhere, partedAt, [&](const std::string& keptAs) {
    return FillIn(
        OwnWords("journal",
                 "The journal parts from the rows the journal server %1 holds of this "
                 "till at row %2 (the server holds them up to row %3): it was brought "
                 "back from a backup, or begun afresh. It is kept as %4 and a new "
                 "journal was started; numbering goes on from row %5, receipt %6, and "
                 "the %7 lines from row %2 on go on in it as new rows."),
        {asked->where, std::to_string(partedAt), std::to_string(asked->elsewhere.lastSequence),
         keptAs, std::to_string(numbering_.lastSequence + 1),
         std::to_string(numbering_.lastReceiptNumber + 1),
         std::to_string(std::max<std::int64_t>(0, lastBefore - partedAt + 1))});
  });
}

// Keeps the journal aside and begins a new one after `elsewhere` and every number given before;
// the rows from `partedAt` on go on in it, first, as new rows. `whatHappened` gives the words
// for the panel, once the new numbering stands.
bool ShopJournal::BeginAfter(
    UtcMillis now, const NumbersGiven& elsewhere, std::int64_t partedAt,
    const std::function<std::string(const std::string& keptAs)>& whatHappened) {
  std::vector<JournalEntry> carried;
  const StoreOutcome read = store_->RowsFrom(partedAt, carried);
  if (!read.Ok()) {
    store_->Close();
    Fail(now, read);
    return false;
  }
  std::string keptAs;
  const StoreOutcome moved = store_->MoveAside(now, AsideReason::kBehind, keptAs);
  if (!moved.Ok()) {
    Fail(now, moved);
    return false;
  }
  keptApart_ = Highest(keptApart_, elsewhere);
  numbering_.receipt.reset();
  numbering_.lastLineWasHeader = false;
  if (fromRecoveryFile_ > 0) {
    fromRecoveryFile_ += carried.size();  // they go before the rows taken in, in the same count
  }
  waiting_.insert(waiting_.begin(), std::make_move_iterator(carried.begin()),
                  std::make_move_iterator(carried.end()));
  JournalTail tail;
  const StoreOutcome opened = store_->Open(tail);
  if (!opened.Ok()) {
    Fail(now, {opened.trouble, "the journal is kept as " + keptAs + "; " + opened.detail});
    return false;
  }
  Adopt(tail);
  failing_ = false;
  Tell(whatHappened(keptAs), "");
  WriteWaiting();
  return true;
}

bool ShopJournal::BeginAfresh(UtcMillis now, const StoreOutcome& damage) {
  std::string keptAs;
  const StoreOutcome moved = store_->MoveAside(now, AsideReason::kDamaged, keptAs);
  if (!moved.Ok()) {
    Fail(now, {StoreTrouble::kDamaged, damage.detail + "; " + moved.detail});
    return false;
  }
  JournalTail tail;
  const StoreOutcome opened = store_->Open(tail);
  if (!opened.Ok()) {
    Fail(now, {opened.trouble, FillIn(OwnWords("journal", "the damaged journal is kept as %1; %2"),
                                      {keptAs, opened.detail})});
    return false;
  }
  Adopt(tail);
  failing_ = false;
  Tell(FillIn(OwnWords("journal",
                       "The journal was damaged: it is kept as %1 and a new journal was started; "
                       "numbering goes on from row %2, receipt %3."),
              {keptAs, std::to_string(numbering_.lastSequence + 1),
               std::to_string(numbering_.lastReceiptNumber + 1)}),
       damage.detail);
  return true;
}

// A journal that has come further than this program knows is taken as it stands; one that is
// behind (a new journal after a damaged one) goes on from the numbers already given, so that no
// sequence number or receipt number is given twice.
void ShopJournal::Adopt(const JournalTail& tail) {
  if (tail.lastSequence >= numbering_.lastSequence) {
    numbering_.lastSequence = tail.lastSequence;
    numbering_.receipt = tail.lastReceipt;
    numbering_.lastReceiptNumber = tail.lastReceipt ? tail.lastReceipt->number : 0;
    numbering_.lastLineWasHeader = tail.lastLineWasHeader;
  }
  if (tail.journalsKeptAside > 0 || tail.lastSequence == 0) {
    GoOnAfter(tail);
  }
}

// An empty journal: its numbers follow those of the journals kept aside beside it and those kept
// apart from it (the mark, the daily copies). Those a damaged journal no longer shows may be on
// the journal server, which is asked when this program has given no number yet (once it has, its
// own numbers are ahead of the server's).
void ShopJournal::GoOnAfter(const JournalTail& tail) {
  NumbersGiven given = Highest(tail.keptAside, keptApart_);
  if (tail.journalsKeptAside > 0 && numbering_.lastSequence == 0 && settings_.numbersElsewhere) {
    given = Highest(given, settings_.numbersElsewhere());
  }
  const bool toldWhy = tail.journalsKeptAside > 0;  // the journal kept aside says why
  if (!toldWhy && given.lastSequence > numbering_.lastSequence) {
    Tell(FillIn(
             OwnWords("journal",
                      "The journal is new, but this till has given numbers before (up to row "
                      "%1, receipt %2, as kept apart from the journal): numbering goes on from "
                      "row %3, receipt %4."),
             {std::to_string(given.lastSequence), std::to_string(given.lastReceiptNumber),
              std::to_string(given.lastSequence + 1),
              std::to_string(std::max(numbering_.lastReceiptNumber, given.lastReceiptNumber) + 1)}),
         "");
  }
  numbering_.lastSequence = std::max(numbering_.lastSequence, given.lastSequence);
  numbering_.lastReceiptNumber = std::max(numbering_.lastReceiptNumber, given.lastReceiptNumber);
}

void ShopJournal::WriteWaiting() {
  while (!waiting_.empty()) {
    const std::size_t count = std::min(waiting_.size(), settings_.mostPerWrite);
    const std::span<JournalEntry> batch(waiting_.data(), count);
    Numbering numbering = numbering_;
    changedReceipts_.clear();
    for (JournalEntry& entry : batch) {
      Number(entry, numbering, changedReceipts_);
    }
    if (numbering.receipt && numbering.receipt->lastSequence > numbering_.lastSequence) {
      changedReceipts_.push_back(*numbering.receipt);  // the receipt in progress has new lines
    }

    StoreOutcome outcome = store_->Append(batch, changedReceipts_);
    if (outcome.trouble == StoreTrouble::kDamaged) {
      if (!BeginAfresh(clock_(), outcome)) {
        return;
      }
      continue;  // numbered afresh for the new journal
    }
    if (!outcome.Ok()) {
      store_->Close();
      Fail(clock_(), outcome);
      return;
    }
    numbering_ = std::move(numbering);
    KeepTheMark();
    ForgetWritten(count);
    if (onWritten_) {
      onWritten_(numbering_.lastSequence);
    }
    if (failing_) {
      Recover();
    }
    if (count == settings_.mostPerWrite) {
      return;  // the rest of a long wait goes with the next items, so no pass waits long
    }
  }
}

void ShopJournal::WriteAllWaiting() {
  std::size_t before = 0;
  do {
    before = waiting_.size();
    WriteWaiting();
  } while (!waiting_.empty() && waiting_.size() < before);
}

// The oldest `count` rows are written, or given up.
void ShopJournal::ForgetWritten(std::size_t count) {
  waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(count));
  if (fromRecoveryFile_ == 0) {
    return;
  }
  fromRecoveryFile_ -= std::min(count, fromRecoveryFile_);
  if (fromRecoveryFile_ == 0) {
    FinishRecoveryFile();
  }
}

// The numbers given so far, kept apart from the journal; a mark that cannot be written is said
// once in the log (the journal itself works).
void ShopJournal::KeepTheMark() {
  if (settings_.numberingMark.empty()) {
    return;
  }
  if (!mark_) {
    mark_.emplace(settings_.numberingMark);
  }
  std::string problem;
  if (mark_->Write({numbering_.lastSequence, numbering_.lastReceiptNumber}, problem)) {
    markTroubleTold_ = false;
  } else if (!markTroubleTold_) {
    markTroubleTold_ = true;
    log_ << kMessagePrefix << "journal: "
         << FillIn(OwnWords("journal",
                            "the numbers given cannot be kept apart from the journal: "
                            "%1"),
                   {problem})
         << '\n'
         << std::flush;
  }
}

void ShopJournal::RetryWaiting() {
  TakeUpRejoin();
  const UtcMillis now = clock_();
  if (waiting_.empty() || (failing_ && now < retryAt_)) {
    return;
  }
  if (store_->IsOpen() || OpenStore(now)) {
    WriteWaiting();
  }
}

void ShopJournal::WriteTaken() {
  RetryWaiting();
}

// The end stays quick for the user: the journal is given `bound` to take what waits (a lock
// another program holds is waited for that long); what it would not take goes to the recovery
// file. The journal is closed either way, its log emptied.
void ShopJournal::KeepEverythingAtEnd(std::chrono::milliseconds bound) {
  if (!waiting_.empty()) {
    store_->SetLockPatience(bound);
    if (store_->IsOpen() || OpenStore(clock_())) {
      WriteAllWaiting();
    }
    if (!waiting_.empty()) {
      KeepWaitingInRecoveryFile();
    }
  }
  store_->Close();
}

// The recovery file, then its fallbacks: the places rows kept at an end may be in.
std::vector<std::filesystem::path> ShopJournal::RecoveryPlaces() const {
  std::vector<std::filesystem::path> places;
  if (!settings_.recoveryFile.empty()) {
    places.push_back(settings_.recoveryFile);
  }
  for (const std::filesystem::path& place : settings_.recoveryFallbacks) {
    if (!place.empty()) {
      places.push_back(place);
    }
  }
  return places;
}

// The rows go to the first place that takes them; the user is told where, and why the places
// before it would not do. Rows taken in at the start are in memory with this run's: the place
// is written anew, whole, and the other files they came from go.
void ShopJournal::KeepWaitingInRecoveryFile() {
  std::string refused;
  std::optional<std::filesystem::path> keptIn;
  for (const std::filesystem::path& place : RecoveryPlaces()) {
    std::string problem;
    const bool kept = takenIn_.empty() ? AppendToRecoveryFile(place, waiting_, problem)
                                       : ReplaceRecoveryFile(place, waiting_, problem);
    if (kept) {
      keptIn = place;
      break;
    }
    refused += (refused.empty() ? "" : "; ") + problem;
  }
  if (keptIn) {
    std::error_code error;
    for (const std::filesystem::path& file : takenIn_) {
      if (file != *keptIn) {
        std::filesystem::remove(file, error);
      }
    }
    log_ << kMessagePrefix << "journal: "
         << FillIn(OwnWords("journal",
                            "%1 lines the journal would not take are kept in %2; the "
                            "next start writes them to the journal"),
                   {std::to_string(waiting_.size()), keptIn->string()});
    if (!refused.empty()) {
      log_ << FillIn(OwnWords("journal", " (the places before it could not be used: %1)"),
                     {refused});
    }
    log_ << '\n';
  } else {
    log_ << kMessagePrefix << "journal: "
         << FillIn(OwnWords("journal", "%1 lines could not be kept (%2)"),
                   {std::to_string(waiting_.size()),
                    refused.empty() ? OwnWords("journal", "no folder of the user's to keep them in")
                                    : refused})
         << '\n';
  }
  log_ << std::flush;
  waiting_.clear();
  fromRecoveryFile_ = 0;
}

// Rows kept at the last end come first, before anything of this run, and are numbered after what
// the journal holds.
void ShopJournal::TakeInRecoveryFile() {
  for (const std::filesystem::path& place : RecoveryPlaces()) {
    std::error_code error;
    if (std::filesystem::exists(place, error)) {
      TakeInRecoveryFile(place);
    }
  }
  if (takenIn_.empty()) {
    return;
  }
  recovered_ = fromRecoveryFile_;
  if (fromRecoveryFile_ == 0) {
    FinishRecoveryFile();
    return;
  }
  if (store_->IsOpen()) {
    WriteAllWaiting();
  }
}

void ShopJournal::TakeInRecoveryFile(const std::filesystem::path& file) {
  RecoveredRows recovered = ReadRecoveryFile(file);
  if (!recovered.problem.empty()) {
    log_ << kMessagePrefix << "journal: "
         << FillIn(OwnWords("journal", "the lines kept at the last end cannot be taken in: %1"),
                   {recovered.problem})
         << '\n'
         << std::flush;
    return;
  }
  if (recovered.unreadable > 0) {
    // What cannot be read stays as it was, beside the rows taken in.
    std::error_code error;
    const std::filesystem::path kept = file.string() + "-unreadable-" + std::to_string(clock_());
    std::filesystem::copy_file(file, kept, error);
    log_ << kMessagePrefix << "journal: "
         << FillIn(OwnWords("journal", "%1 lines of %2 cannot be read; the file is kept as %3"),
                   {std::to_string(recovered.unreadable), file.string(), kept.string()})
         << '\n'
         << std::flush;
  }
  takenIn_.push_back(file);
  fromRecoveryFile_ += recovered.rows.size();
  waiting_.insert(waiting_.end(), std::make_move_iterator(recovered.rows.begin()),
                  std::make_move_iterator(recovered.rows.end()));
}

void ShopJournal::FinishRecoveryFile() {
  std::error_code error;
  for (const std::filesystem::path& file : takenIn_) {
    std::filesystem::remove(file, error);
  }
  takenIn_.clear();
  log_ << kMessagePrefix << "journal: "
       << FillIn(OwnWords("journal",
                          "%1 lines kept at the last end are written to the journal, in "
                          "order"),
                 {std::to_string(recovered_)})
       << '\n'
       << std::flush;
}

// Gives the row its sequence number and receipt, and brings the receipt's figures up to date. A
// receipt begins at the first header line after a line that is not one; a receipt that ends is
// added to `changed`.
void ShopJournal::Number(JournalEntry& entry, Numbering& numbering,
                         std::vector<ReceiptRow>& changed) const {
  entry.sequence = ++numbering.lastSequence;
  entry.receipt.reset();
  if (numbering.brokenOffUnsent && numbering.receipt) {
    numbering.receipt->lastSequence = entry.sequence;
  }
  numbering.brokenOffUnsent = false;
  if (entry.kind != JournalEntry::Kind::kPrintLine) {
    BreakOffAfter(entry, numbering);
    return;
  }
  const bool isHeader = entry.typeLetter == kHeaderLetter;
  if (isHeader && !numbering.lastLineWasHeader) {
    if (numbering.receipt) {
      changed.push_back(*numbering.receipt);
    }
    numbering.receipt = ReceiptRow{};
    numbering.receipt->number = ++numbering.lastReceiptNumber;
    numbering.receipt->startedAt = entry.at;
  }
  numbering.lastLineWasHeader = isHeader;
  if (!numbering.receipt) {
    return;  // lines before the journal's first receipt belong to none
  }
  ReceiptRow& receipt = *numbering.receipt;
  entry.receipt = receipt.number;
  receipt.endedAt = entry.at;
  receipt.lastSequence = entry.sequence;
  if (entry.use == AmountUse::kSale) {
    receipt.total += entry.amount;
  } else if (entry.use == AmountUse::kTender) {
    receipt.tendered += entry.amount;
  }
  // The sale is paid once a line of its payment leaves nothing due.
  receipt.paid =
      receipt.paid || (entry.operation == LineOperation::kPayment && entry.saleTotal <= 0);
  receipt.demonstration = receipt.demonstration || entry.demonstration;
  if (entry.change != 0) {
    // Whatever the tender lines said (a register that prints its change first leaves its tender
    // line unread, and a tender taken back may print as any kind of line), what was tendered is
    // the total and the change.
    receipt.change = entry.change;
    receipt.tendered = receipt.total + entry.change;
  }
  // A register that comes back with the sale it kept may see it paid after all.
  receipt.brokenOff = receipt.brokenOff && !receipt.paid;
  BreakOffAfter(entry, numbering);
}

void ShopJournal::BreakOffAfter(const JournalEntry& entry, Numbering& numbering) {
  if (!entry.breaksOffReceipt || !numbering.receipt || numbering.receipt->paid) {
    return;
  }
  numbering.receipt->brokenOff = true;
  numbering.receipt->lastSequence = entry.sequence;
}

void ShopJournal::Fail(UtcMillis now, const StoreOutcome& outcome) {
  failing_ = true;
  retryAt_ = now + settings_.retryAfter;
  Tell(WordsFor(outcome.trouble, store_->Where()), outcome.detail);
}

void ShopJournal::Recover() {
  failing_ = false;
  std::string detail = OwnWords("journal", "every line that waited is written");
  if (dropped_ > 0) {
    detail +=
        "; " + FillIn(OwnWords("journal", "%1 could not be kept"), {std::to_string(dropped_)});
  }
  Tell("", detail);
}

void ShopJournal::Tell(std::string words, const std::string& detail) {
  if (words == status_) {
    return;
  }
  status_ = std::move(words);
  log_ << kMessagePrefix
       << "journal: " << (status_.empty() ? OwnWords("journal", "writing again") : status_);
  if (!detail.empty()) {
    log_ << " (" << detail << ")";
  }
  log_ << '\n' << std::flush;
  if (onStatus_) {
    onStatus_(status_);
  }
}

std::unique_ptr<ShopJournal> OpenShopJournal(const std::filesystem::path& shopFolder,
                                             ShopJournal::StatusListener onStatus,
                                             std::ostream& log, ShopJournal::Settings settings) {
  const std::filesystem::path file = shopFolder / kJournalFileName;
  settings.recoveryFile = RecoveryFileFor(file);
  settings.recoveryFallbacks = RecoveryFallbacksFor(file);
  settings.numberingMark = NumberingMarkFor(file);
  auto store = std::make_unique<SqliteJournalStore>(file);
  store->KeepHeadMarkIn(HeadMarkFileFor(file));
  return std::make_unique<ShopJournal>(std::move(store), NowUtcMillis, std::move(onStatus), log,
                                       std::move(settings));
}

}  // namespace tillview::journal
