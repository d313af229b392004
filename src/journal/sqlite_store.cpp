#include "journal/sqlite_store.h"

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "journal/day_figure_table.h"
#include "journal/journal_schema.h"
#include "journal/kept_journals.h"
#include "journal/stored_rows.h"

namespace tillview::journal {
namespace {

// The files SQLite keeps beside a database in write-ahead-log mode.
constexpr std::array<const char*, 3> kFileSuffixes = {"", "-wal", "-shm"};

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
  return std::filesystem::path(file.string() + suffix);
}

bool AnyExists(const std::filesystem::path& file) {
  std::error_code ignored;
  for (const char* suffix : kFileSuffixes) {
    if (std::filesystem::exists(WithSuffix(file, suffix), ignored)) {
      return true;
    }
  }
  return false;
}

// "journal-damaged-20250512T081503Z.sqlite" (or "journal-behind-..."), then "-2", "-3" ... until
// no such files exist.
std::filesystem::path AsideName(const std::filesystem::path& file, UtcMillis now, AsideReason why) {
  std::string stamp = FormatUtc(now);  // 2025-05-12T08:15:03.123Z
  stamp = stamp.substr(0, 4) + stamp.substr(5, 2) + stamp.substr(8, 2) + "T" + stamp.substr(11, 2) +
          stamp.substr(14, 2) + stamp.substr(17, 2) + "Z";
  const std::string stem = file.stem().string() + std::string(KeptAsideInfix(why)) + stamp;
  const std::string extension = file.extension().string();
  for (int attempt = 1;; ++attempt) {
    const std::string suffix = attempt == 1 ? "" : "-" + std::to_string(attempt);
    const std::filesystem::path candidate = file.parent_path() / (stem + suffix + extension);
    if (!AnyExists(candidate)) {
      return candidate;
    }
  }
}

// Another connection of this program (the one that forwards the journal to a server) writes a
// mark into the file now and then, in a transaction of some microseconds: a writer that finds the
// journal locked waits that long before it takes the journal for held by another program. The
// patience is spread over a fixed number of waits, so a long one (at the end of the program)
// still notices a freed lock soon.
constexpr int kLockWaits = 200;
constexpr std::chrono::microseconds kShortestLockWait{50};

int WaitForTheLock(void* patience, int waitsSoFar) {
  if (waitsSoFar >= kLockWaits) {
    return 0;
  }
  const auto total = *static_cast<const std::chrono::microseconds*>(patience);
  std::this_thread::sleep_for(std::max(kShortestLockWait, total / kLockWaits));
  return 1;
}

// Renames without ever replacing a file that is there.
int RenameKeeping(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  return errno;
}

}  // namespace

StoreTrouble TroubleOf(int code, int systemError) {
  switch (systemError) {
    case ENOSPC:
    case EDQUOT:
      return StoreTrouble::kFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return StoreTrouble::kUnwritable;
    default:
      break;
  }
  switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
      return StoreTrouble::kNone;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return StoreTrouble::kLocked;
    case SQLITE_FULL:
      return StoreTrouble::kFull;
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return StoreTrouble::kUnwritable;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return StoreTrouble::kDamaged;
    default:
      return StoreTrouble::kOther;
  }
}

SqliteJournalStore::SqliteJournalStore(std::filesystem::path file, std::int64_t logLimit)
    : file_(std::move(file)), logLimit_(logLimit) {}

// After each commit, on the writer's thread. The checkpointer's copies never wait for the writer,
// so under a flood of lines they never catch up with the log's end and the log is never begun
// again: past the limit the writer itself copies the rest and empties the log. The checkpointer
// has copied most of it already, so the writer's wait is short, and it comes once per limit.
int SqliteJournalStore::LogGrew(void* store, sqlite3* database, const char* /*name*/, int pages) {
  auto* self = static_cast<SqliteJournalStore*>(store);
  self->checkpointer_->LogHasPages(pages);
  if (pages >= self->logLimitPages_) {
    sqlite3_wal_checkpoint_v2(database, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  }
  return SQLITE_OK;
}

StoreOutcome SqliteJournalStore::Failure(int code, std::string_view doing) {
  const int systemError = connection_.IsOpen() ? sqlite3_system_errno(connection_.Handle()) : 0;
  std::string detail = std::string(doing) + ": " +
                       (connection_.IsOpen() ? connection_.LastError() : sqlite3_errstr(code));
  if (systemError != 0) {
    detail += std::string(" (") + std::strerror(systemError) + ")";
  }
  return {TroubleOf(code, systemError), std::move(detail)};
}

StoreOutcome SqliteJournalStore::Open(JournalTail& tail) {
  Close();
  std::error_code ignored;
  if (!std::filesystem::exists(file_, ignored) && AnyExists(file_)) {
    // A log without its database would be played into the new one: keep it aside first.
    return {StoreTrouble::kDamaged, "a write-ahead log without its journal"};
  }
  if (std::filesystem::exists(file_, ignored) &&
      !std::filesystem::is_regular_file(file_, ignored)) {
    // SQLite would wait for ever to open a named pipe: it is moved aside like any other damage.
    return {StoreTrouble::kDamaged, "not a regular file"};
  }
  int systemError = 0;
  const int code =
      connection_.Open(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &systemError);
  if (code != SQLITE_OK) {
    std::string detail = std::string("cannot open: ") + sqlite3_errstr(code);
    if (systemError != 0) {
      detail += std::string(" (") + std::strerror(systemError) + ")";
    }
    return {TroubleOf(code, systemError), std::move(detail)};
  }
  sqlite3_busy_handler(connection_.Handle(), WaitForTheLock, &lockPatience_);
  StoreOutcome outcome = MakeReady();
  if (outcome.Ok()) {
    outcome = Prepare();
  }
  if (outcome.Ok()) {
    outcome = ReadTail(tail);
  }
  if (!outcome.Ok()) {
    Close();
    return outcome;
  }
  // The checkpointer takes the place of SQLite's own checkpoints after a commit.
  checkpointer_ = std::make_unique<Checkpointer>(file_);
  const std::int64_t pageSize = connection_.QueryInt("PRAGMA page_size").value_or(4096);
  logLimitPages_ = static_cast<int>(std::max<std::int64_t>(1, logLimit_ / pageSize));
  sqlite3_wal_hook(connection_.Handle(), &SqliteJournalStore::LogGrew, this);
  return outcome;
}

// Checks that the file is a journal of ours, puts it in write-ahead-log mode, and makes the
// tables of a new one.
StoreOutcome SqliteJournalStore::MakeReady() {
  int code = SQLITE_OK;
  const std::int64_t applicationId =
      connection_.QueryInt("PRAGMA application_id", &code).value_or(0);
  if (code != SQLITE_OK) {
    return Failure(code, "cannot read");
  }
  const std::int64_t version = connection_.QueryInt("PRAGMA user_version", &code).value_or(0);
  const std::int64_t tables =
      connection_.QueryInt("SELECT count(*) FROM sqlite_schema", &code).value_or(0);
  if (code != SQLITE_OK) {
    return Failure(code, "cannot read");
  }
  const bool fresh = applicationId == 0 && tables == 0;
  if (!fresh && applicationId != kApplicationId) {
    return {StoreTrouble::kDamaged, "a database, but not a Tillview journal"};
  }
  if (version > kSchemaVersion) {
    return {StoreTrouble::kNewerVersion,
            "made by a newer Tillview (layout " + std::to_string(version) + ")"};
  }
  Statement walMode(connection_.Handle(), "PRAGMA journal_mode=WAL");
  code = walMode.Step();
  if (code != SQLITE_ROW) {
    return Failure(code, "cannot use a write-ahead log");
  }
  if (walMode.Text(0) != "wal") {
    return {StoreTrouble::kUnwritable, "cannot use a write-ahead log"};
  }
  walMode = Statement();
  // Each commit is written to the log before it returns; the log is synced at checkpoints.
  code = connection_.Execute("PRAGMA synchronous=NORMAL");
  if (code != SQLITE_OK) {
    return Failure(code, "cannot set up");
  }
  if (!fresh && version == kSchemaVersion) {
    return {};
  }
  return Upgrade(fresh ? 0 : version);
}

// Makes the tables of a new journal (from version 0), or brings an older journal's up to date in
// place, in one transaction: a journal is of one version or the next, never half of each.
StoreOutcome SqliteJournalStore::Upgrade(std::int64_t fromVersion) {
  std::string steps = "BEGIN IMMEDIATE;";
  if (fromVersion == 0) {
    steps += std::string(kSchema) + "PRAGMA application_id=" + std::to_string(kApplicationId) + ";";
  }
  for (std::int64_t version = std::max<std::int64_t>(fromVersion, 1); version < kSchemaVersion;
       ++version) {
    steps += kUpgrades[version - 1];
  }
  int code = connection_.Execute(steps.c_str());
  if (code == SQLITE_OK && fromVersion > 0 && fromVersion < kDayFiguresVersion) {
    code = CountEverySale(connection_.Handle());
    code = code == SQLITE_DONE ? SQLITE_OK : code;
  }
  if (code == SQLITE_OK) {
    const std::string done = "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
    code = connection_.Execute(done.c_str());
  }
  if (code != SQLITE_OK) {
    StoreOutcome failure = Failure(
        code, fromVersion == 0 ? "cannot make the journal's tables" : "cannot bring it up to date");
    connection_.Execute("ROLLBACK");
    return failure;
  }
  return {};
}

StoreOutcome SqliteJournalStore::Prepare() {
  sqlite3* database = connection_.Handle();
  begin_ = Statement(database, "BEGIN IMMEDIATE");
  commit_ = Statement(database, "COMMIT");
  rollback_ = Statement(database, "ROLLBACK");
  insertLine_ = Statement(database, "INSERT INTO line (" + LineColumnList() + ", " +
                                        std::string(kChainColumns) +
                                        ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, "
                                        "?12, ?13, ?14)");
  insertTraffic_ = Statement(database,
                             "INSERT INTO traffic (seq, at, direction, text, prev_hash, hash) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  insertChainStart_ = Statement(database,
                                "INSERT INTO chain_start (seq, at, unchained_rows) VALUES (?1, ?2, "
                                "(SELECT count(*) FROM line) + (SELECT count(*) FROM traffic))");
  writeChainHead_ =
      Statement(database,
                "INSERT INTO chain_head (id, seq, hash) VALUES (1, ?1, ?2) ON CONFLICT (id) DO "
                "UPDATE SET seq = excluded.seq, hash = excluded.hash");
  upsertReceipt_ = Statement(
      database,
      "INSERT INTO receipt (number, started_at, ended_at, total, tendered, change, last_seq, paid, "
      "demonstration, broken_off) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) ON CONFLICT "
      "(number) DO UPDATE SET ended_at = excluded.ended_at, total = excluded.total, tendered = "
      "excluded.tendered, change = excluded.change, last_seq = excluded.last_seq, paid = "
      "excluded.paid, demonstration = excluded.demonstration, broken_off = excluded.broken_off");
  for (const Statement* statement : {&begin_, &commit_, &rollback_, &insertLine_, &insertTraffic_,
                                     &upsertReceipt_, &insertChainStart_, &writeChainHead_}) {
    if (statement->PrepareCode() != SQLITE_OK) {
      return PrepareFailure(statement->PrepareCode());
    }
  }
  if (const int code = dayFigures_.Prepare(database); code != SQLITE_OK) {
    return PrepareFailure(code);
  }
  return {};
}

// A journal of our version whose tables are not ours is as good as damaged.
StoreOutcome SqliteJournalStore::PrepareFailure(int code) {
  StoreOutcome failure = Failure(code, "cannot prepare the journal");
  if (failure.trouble == StoreTrouble::kOther) {
    failure.trouble = StoreTrouble::kDamaged;
  }
  return failure;
}

StoreOutcome SqliteJournalStore::ReadTail(JournalTail& tail) {
  int code = SQLITE_OK;
  const std::int64_t lastLine =
      connection_.QueryInt("SELECT max(seq) FROM line", &code).value_or(0);
  if (code != SQLITE_OK) {
    return Failure(code, "cannot read the last line");
  }
  const std::int64_t lastTraffic =
      connection_.QueryInt("SELECT max(seq) FROM traffic", &code).value_or(0);
  if (code != SQLITE_OK) {
    return Failure(code, "cannot read the last traffic");
  }
  // A head past the last row marks rows taken from the end: their numbers are not given again.
  const std::int64_t head =
      connection_.QueryInt("SELECT max(seq) FROM chain_head", &code).value_or(0);
  if (code != SQLITE_OK) {
    return Failure(code, "cannot read the chain's head");
  }
  tail = JournalTail{};
  tail.lastSequence = std::max(lastLine, lastTraffic);

  // The chain goes on from the last row's hash; a last row without one was kept before the chain.
  Statement lastHash(connection_.Handle(), lastLine >= lastTraffic
                                               ? "SELECT hash FROM line WHERE seq = ?1"
                                               : "SELECT hash FROM traffic WHERE seq = ?1");
  lastHash.Bind(1, tail.lastSequence);
  code = lastHash.Step();
  if (code != SQLITE_ROW && code != SQLITE_DONE) {
    return Failure(code, "cannot read the chain's last hash");
  }
  chainHead_ = code == SQLITE_ROW ? ChainHashFrom(lastHash.Text(0)) : std::nullopt;
  chainStarted_ = connection_.QueryInt("SELECT count(*) FROM chain_start", &code).value_or(0) > 0;
  if (code != SQLITE_OK) {
    return Failure(code, "cannot read the chain's start");
  }

  Statement lastType(connection_.Handle(), "SELECT type FROM line ORDER BY seq DESC LIMIT 1");
  code = lastType.Step();
  if (code == SQLITE_ROW) {
    tail.lastLineWasHeader = lastType.Text(0) == std::string(1, kHeaderLetter);
  } else if (code != SQLITE_DONE) {
    return Failure(code, "cannot read the last line");
  }

  Statement lastReceipt(connection_.Handle(),
                        std::string(kReceiptColumns) + "ORDER BY number DESC LIMIT 1");
  code = lastReceipt.Step();
  if (code == SQLITE_ROW) {
    tail.lastReceipt = ReceiptRowOf(lastReceipt);
  } else if (code != SQLITE_DONE) {
    return Failure(code, "cannot read the last receipt");
  }
  tail.lastSequence = std::max(tail.lastSequence, head);
  if (tail.lastSequence == 0) {
    // A journal begun afresh: the damaged ones kept beside it say where their numbering stopped.
    const KeptJournals kept = ReadKeptJournals(file_);
    tail.journalsKeptAside = kept.count;
    tail.keptAside = kept.numbers;
  }
  return {};
}

void SqliteJournalStore::KeepHeadMarkIn(std::filesystem::path file) {
  headMark_ = std::make_unique<HeadMarkKeeper>(std::move(file));
}

void SqliteJournalStore::SetLockPatience(std::chrono::milliseconds patience) {
  lockPatience_ = patience;
}

void SqliteJournalStore::Close() {
  if (connection_.IsOpen()) {
    sqlite3_wal_hook(connection_.Handle(), nullptr, nullptr);
  }
  checkpointer_.reset();
  if (connection_.IsOpen()) {
    // The log's rows go into the file and the log is emptied, so that what is left beside the
    // journal is as small as it can be. It waits for no one: a journal in trouble is closed at
    // once, and its log is emptied by the next one who closes it.
    sqlite3_busy_handler(connection_.Handle(), nullptr, nullptr);
    sqlite3_wal_checkpoint_v2(connection_.Handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                              nullptr);
  }
  begin_ = Statement();
  commit_ = Statement();
  rollback_ = Statement();
  insertLine_ = Statement();
  insertTraffic_ = Statement();
  upsertReceipt_ = Statement();
  insertChainStart_ = Statement();
  writeChainHead_ = Statement();
  dayFigures_.Clear();
  connection_.Close();
}

int SqliteJournalStore::Write(const JournalEntry& entry) {
  const ChainHash previous = chainHead_.value_or(kChainStart);
  const std::string at = FormatUtc(entry.at);
  Statement& insert = entry.kind == JournalEntry::Kind::kPrintLine ? insertLine_ : insertTraffic_;
  insert.Bind(1, entry.sequence);
  insert.BindText(2, at);
  if (entry.kind == JournalEntry::Kind::kPrintLine) {
    insert.BindText(3, std::string_view(&entry.typeLetter, 1));
    insert.BindBlob(4, entry.text);
    insert.Bind(5, entry.receipt);
    const std::optional<std::string_view> use = UseName(entry.use);
    if (use) {
      insert.Bind(6, std::int64_t{entry.amount});
      insert.BindText(7, *use);
    }
    if (entry.department) {
      insert.Bind(8, std::int64_t{*entry.department});
    }
    insert.Bind(9, std::int64_t{entry.saleTotal});
    if (const std::optional<std::string_view> operation = OperationName(entry.operation)) {
      insert.BindText(10, *operation);
    }
    if (const std::optional<std::string_view> payment = PaymentName(entry.payment)) {
      insert.BindText(11, *payment);
    }
    insert.Bind(12, std::int64_t{entry.demonstration ? 1 : 0});
    chainHead_ = ChainHashOf(previous, LineRowOf(entry));
    insert.BindBlob(13, ChainBytes(previous));
    insert.BindBlob(14, ChainBytes(*chainHead_));
  } else {
    insert.BindText(
        3, entry.direction == TrafficDirection::kFromRegister ? kDirectionIn : kDirectionOut);
    insert.BindBlob(4, entry.text);
    chainHead_ = ChainHashOf(previous, TrafficRowOf(entry));
    insert.BindBlob(5, ChainBytes(previous));
    insert.BindBlob(6, ChainBytes(*chainHead_));
  }
  const int code = insert.Step();
  insert.Reset();
  return code;
}

// The chain's first row: where the chain begins, and how many rows of an older program's journal
// lie before it without a hash.
int SqliteJournalStore::StartTheChain(const JournalEntry& first) {
  insertChainStart_.Bind(1, first.sequence);
  insertChainStart_.BindText(2, FormatUtc(first.at));
  const int code = insertChainStart_.Step();
  insertChainStart_.Reset();
  return code;
}

int SqliteJournalStore::WriteChainHead(std::int64_t sequence) {
  writeChainHead_.Bind(1, sequence);
  writeChainHead_.BindBlob(2, ChainBytes(*chainHead_));
  const int code = writeChainHead_.Step();
  writeChainHead_.Reset();
  return code;
}

int SqliteJournalStore::Write(const ReceiptRow& receipt) {
  upsertReceipt_.Bind(1, receipt.number);
  upsertReceipt_.BindText(2, FormatUtc(receipt.startedAt));
  upsertReceipt_.BindText(3, FormatUtc(receipt.endedAt));
  upsertReceipt_.Bind(4, receipt.total);
  upsertReceipt_.Bind(5, receipt.tendered);
  upsertReceipt_.Bind(6, receipt.change);
  upsertReceipt_.Bind(7, receipt.lastSequence);
  upsertReceipt_.Bind(8, std::int64_t{receipt.paid ? 1 : 0});
  upsertReceipt_.Bind(9, std::int64_t{receipt.demonstration ? 1 : 0});
  upsertReceipt_.Bind(10, std::int64_t{receipt.brokenOff ? 1 : 0});
  const int code = upsertReceipt_.Step();
  upsertReceipt_.Reset();
  return code;
}

namespace {

// The sales a batch touches: those its lines belong to and those whose receipts it writes.
std::set<std::int64_t> SalesTouched(std::span<const JournalEntry> entries,
                                    std::span<const ReceiptRow> receipts) {
  std::set<std::int64_t> touched;
  for (const JournalEntry& entry : entries) {
    if (entry.kind == JournalEntry::Kind::kPrintLine && entry.receipt) {
      touched.insert(*entry.receipt);
    }
  }
  for (const ReceiptRow& receipt : receipts) {
    touched.insert(receipt.number);
  }
  return touched;
}

}  // namespace

// What the touched sales add to the day figures, with `sign` -1 taken away.
int SqliteJournalStore::CountSales(const std::set<std::int64_t>& sales, int sign,
                                   DayFigureBook& book) {
  int code = SQLITE_OK;
  for (auto sale = sales.begin(); code == SQLITE_OK && sale != sales.end(); ++sale) {
    code = dayFigures_.CountSale(*sale, sign, book);
  }
  return code == SQLITE_OK ? SQLITE_DONE : code;
}

StoreOutcome SqliteJournalStore::Append(std::span<const JournalEntry> entries,
                                        std::span<const ReceiptRow> receipts) {
  if (!IsOpen()) {
    return {StoreTrouble::kOther, "not open"};
  }
  int code = begin_.Step();
  begin_.Reset();
  if (code != SQLITE_DONE) {
    return Failure(code, "cannot begin to write");
  }
  // A batch that fails leaves the chain where it was.
  const std::optional<ChainHash> headBefore = chainHead_;
  const bool startedBefore = chainStarted_;
  // The sales the batch changes leave the day figures as they were, and come back as they are.
  const std::set<std::int64_t> touched = SalesTouched(entries, receipts);
  DayFigureBook figures;
  code = CountSales(touched, -1, figures);
  if (code == SQLITE_DONE && !chainStarted_ && !entries.empty()) {
    code = StartTheChain(entries.front());
    chainStarted_ = true;
  }
  for (std::size_t i = 0; code == SQLITE_DONE && i < entries.size(); ++i) {
    code = Write(entries[i]);
  }
  if (code == SQLITE_DONE && !entries.empty()) {
    code = WriteChainHead(entries.back().sequence);
  }
  for (std::size_t i = 0; code == SQLITE_DONE && i < receipts.size(); ++i) {
    code = Write(receipts[i]);
  }
  if (code == SQLITE_DONE) {
    code = CountSales(touched, 1, figures);
  }
  if (code == SQLITE_DONE) {
    code = dayFigures_.Write(figures);
  }
  if (code == SQLITE_DONE) {
    code = commit_.Step();
    commit_.Reset();
  }
  if (code != SQLITE_DONE) {
    chainHead_ = headBefore;
    chainStarted_ = startedBefore;
    StoreOutcome failure = Failure(code, "cannot write");
    if (!sqlite3_get_autocommit(connection_.Handle())) {
      rollback_.Step();
      rollback_.Reset();
    }
    return failure;
  }
  if (headMark_ && !entries.empty() && chainHead_) {
    headMark_->Keep({entries.back().sequence, *chainHead_});
  }
  return {};
}

StoreOutcome SqliteJournalStore::MoveAside(UtcMillis now, AsideReason why, std::string& keptAs) {
  Close();
  const std::filesystem::path aside = AsideName(file_, now, why);
  for (const char* suffix : kFileSuffixes) {
    const std::filesystem::path from = WithSuffix(file_, suffix);
    std::error_code ignored;
    if (!std::filesystem::exists(from, ignored)) {
      continue;
    }
    const int error = RenameKeeping(from, WithSuffix(aside, suffix));
    if (error != 0) {
      return {TroubleOf(SQLITE_CANTOPEN, error),
              "cannot move " + from.string() + " aside: " + std::strerror(error)};
    }
  }
  keptAs = aside.filename().string();
  if (headMark_) {
    headMark_->Forget();
  }
  return {};
}

namespace {

// A row read back as it was taken: its number, receipt and hashes are given again by the journal
// that takes it.
JournalEntry EntryOf(const LineRow& line) {
  JournalEntry entry;
  entry.kind = JournalEntry::Kind::kPrintLine;
  entry.at = line.at;
  entry.text = line.text;
  entry.typeLetter = line.typeLetter;
  entry.use = line.use;
  entry.amount = static_cast<std::int32_t>(line.amount);
  if (line.department) {
    entry.department = static_cast<std::int16_t>(*line.department);
  }
  entry.saleTotal = static_cast<std::int32_t>(line.saleTotal);
  entry.operation = line.operation;
  entry.payment = line.payment;
  entry.demonstration = line.demonstration;
  return entry;
}

JournalEntry EntryOf(const TrafficRow& traffic) {
  JournalEntry entry;
  entry.kind = JournalEntry::Kind::kTraffic;
  entry.at = traffic.at;
  entry.text = traffic.text;
  entry.direction =
      traffic.fromRegister ? TrafficDirection::kFromRegister : TrafficDirection::kToRegister;
  return entry;
}

}  // namespace

StoreOutcome SqliteJournalStore::RowsFrom(std::int64_t first, std::vector<JournalEntry>& rows) {
  rows.clear();
  if (!connection_.IsOpen()) {
    return {StoreTrouble::kOther, "the journal is not open"};
  }
  const ReadTransaction snapshot(connection_);
  Statement lines(connection_.Handle(), kLineColumns + "WHERE seq >= ?1 ORDER BY seq");
  Statement traffic(connection_.Handle(),
                    std::string(kTrafficColumns) + "WHERE seq >= ?1 ORDER BY seq");
  lines.Bind(1, first);
  traffic.Bind(1, first);
  std::vector<std::pair<std::int64_t, JournalEntry>> numbered;
  int code = SQLITE_ROW;
  while ((code = lines.Step()) == SQLITE_ROW) {
    const LineRow line = LineRowOf(lines);
    numbered.emplace_back(line.sequence, EntryOf(line));
  }
  if (code == SQLITE_DONE) {
    while ((code = traffic.Step()) == SQLITE_ROW) {
      const TrafficRow row = TrafficRowOf(traffic);
      numbered.emplace_back(row.sequence, EntryOf(row));
    }
  }
  if (!snapshot.Begun() || code != SQLITE_DONE) {
    return Failure(code, "cannot read the rows to carry over");
  }
  std::stable_sort(numbered.begin(), numbered.end(),
                   [](const auto& one, const auto& other) { return one.first < other.first; });
  for (auto& [sequence, entry] : numbered) {
    rows.push_back(std::move(entry));
  }
  return {};
}

}  // namespace tillview::journal
