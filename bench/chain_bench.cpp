// The chain of hashes over the journal: what it adds to a commit of one item line, and how long
// --verify-journal takes over a busy year.
//
//   build/bin/chain_bench --benchmark_repetitions=5 --benchmark_display_aggregates_only=true
//
// ItemLineHash is the hash alone; CommitOfAnItemLine/0 and /1 commit an item line with its
// receipt to a journal in a file of its own, in the journal's own statements, without and with
// the chain's columns and its head (the hash is computed in both, so that /1 - /0 is the cost of
// keeping it); StoreAppendOfAnItemLine is the journal's store itself. VerifyBusyYear walks a
// journal of 500 receipts a day of ten lines each for 365 days (1 825 000 lines), made once.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "journal/chain_verifier.h"
#include "journal/journal_chain.h"
#include "journal/journal_schema.h"
#include "journal/sqlite_store.h"
#include "journal/stored_rows.h"

namespace {

namespace fs = std::filesystem;
using namespace tillview;

constexpr journal::UtcMillis kStart = 1735714800000;  // 2025-01-01 07:00 UTC

// The benchmark's journals, some hundreds of megabytes, removed when it ends.
const fs::path& BenchFolder() {
  static const struct Removed {
    fs::path folder =
        fs::temp_directory_path() / ("tillview-chain-bench-" + std::to_string(getpid()));
    ~Removed() {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
  } removed;
  return removed.folder;
}

fs::path FreshFolder(const std::string& name) {
  const fs::path folder = BenchFolder() / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

journal::JournalEntry ItemLine(std::int64_t sequence, std::int64_t receipt) {
  journal::JournalEntry entry;
  entry.kind = journal::JournalEntry::Kind::kPrintLine;
  entry.at = kStart + sequence * 1000;
  entry.text = "DEPT 1           1.500";
  entry.typeLetter = 'b';
  entry.use = AmountUse::kSale;
  entry.amount = 1500;
  entry.department = 1;
  entry.saleTotal = 1500;
  entry.operation = LineOperation::kItem;
  entry.sequence = sequence;
  entry.receipt = receipt;
  return entry;
}

void ItemLineHash(benchmark::State& state) {
  const journal::LineRow line = journal::LineRowOf(ItemLine(1, 1));
  journal::ChainHash previous{};
  for (auto _ : state) {
    previous = journal::ChainHashOf(previous, line);
    benchmark::DoNotOptimize(previous);
  }
}
BENCHMARK(ItemLineHash);

// The journal's insert of a line and upsert of its receipt, in a transaction, with the chain's
// columns and head (range 1) or without (range 0).
void CommitOfAnItemLine(benchmark::State& state) {
  const bool chained = state.range(0) == 1;
  const fs::path file = FreshFolder(chained ? "chained" : "plain") / "journal.sqlite";
  journal::Connection connection;
  connection.Open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  std::string schema = std::string(journal::kSchema) + journal::kUpgrades[0] +
                       (chained ? journal::ChainUpgrade() : "");
  connection.Execute("PRAGMA journal_mode=WAL");
  connection.Execute("PRAGMA synchronous=NORMAL");
  connection.Execute(schema.c_str());
  sqlite3* database = connection.Handle();
  journal::Statement begin(database, "BEGIN IMMEDIATE");
  journal::Statement commit(database, "COMMIT");
  journal::Statement line(
      database, chained ? "INSERT INTO line (" + journal::LineColumnList() + ", " +
                              std::string(journal::kChainColumns) +
                              ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, "
                              "?14)"
                        : "INSERT INTO line (" + journal::LineColumnList() +
                              ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
  journal::Statement head(database,
                          "INSERT INTO chain_head (id, seq, hash) VALUES (1, ?1, ?2) ON CONFLICT "
                          "(id) DO UPDATE SET seq = excluded.seq, hash = excluded.hash");
  journal::Statement receipt(
      database,
      "INSERT INTO receipt (number, started_at, ended_at, total, tendered, change, last_seq, paid, "
      "demonstration) VALUES (?1, ?2, ?3, ?4, 0, 0, ?5, 0, 0) ON CONFLICT (number) DO UPDATE "
      "SET ended_at = excluded.ended_at, total = excluded.total, last_seq = excluded.last_seq");
  journal::ChainHash previous{};
  std::int64_t sequence = 0;
  for (auto _ : state) {
    ++sequence;
    const journal::JournalEntry entry = ItemLine(sequence, sequence / 10 + 1);
    const journal::ChainHash hash = journal::ChainHashOf(previous, journal::LineRowOf(entry));
    const std::string at = journal::FormatUtc(entry.at);
    begin.Step();
    begin.Reset();
    line.Bind(1, sequence);
    line.BindText(2, at);
    line.BindText(3, "b");
    line.BindBlob(4, entry.text);
    line.Bind(5, *entry.receipt);
    line.Bind(6, std::int64_t{1500});
    line.BindText(7, "sale");
    line.Bind(8, std::int64_t{1});
    line.Bind(9, std::int64_t{1500});
    line.BindText(10, "item");
    line.Bind(12, std::int64_t{0});
    if (chained) {
      line.BindBlob(13, journal::ChainBytes(previous));
      line.BindBlob(14, journal::ChainBytes(hash));
    }
    line.Step();
    line.Reset();
    if (chained) {
      head.Bind(1, sequence);
      head.BindBlob(2, journal::ChainBytes(hash));
      head.Step();
      head.Reset();
    }
    receipt.Bind(1, *entry.receipt);
    receipt.BindText(2, at);
    receipt.BindText(3, at);
    receipt.Bind(4, std::int64_t{1500});
    receipt.Bind(5, sequence);
    receipt.Step();
    receipt.Reset();
    commit.Step();
    commit.Reset();
    previous = hash;
    if (sequence % 20000 == 0) {
      state.PauseTiming();
      sqlite3_wal_checkpoint_v2(database, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(CommitOfAnItemLine)->Arg(0)->Arg(1);

void StoreAppendOfAnItemLine(benchmark::State& state) {
  journal::SqliteJournalStore store(FreshFolder("store") / "journal.sqlite");
  journal::JournalTail tail;
  if (!store.Open(tail).Ok()) {
    state.SkipWithError("cannot open the journal");
    return;
  }
  std::int64_t sequence = 0;
  for (auto _ : state) {
    ++sequence;
    const journal::JournalEntry entry = ItemLine(sequence, sequence / 10 + 1);
    const journal::ReceiptRow receipt{*entry.receipt, entry.at, entry.at, 1500, 0, 0,
                                      sequence,       {},       false,    false};
    if (!store.Append({&entry, 1}, {&receipt, 1}).Ok()) {
      state.SkipWithError("cannot write");
      return;
    }
  }
}
BENCHMARK(StoreAppendOfAnItemLine);

// A busy year: 500 receipts a day, each a header and nine item lines.
fs::path BusyYear() {
  static const fs::path file = [] {
    const fs::path made = FreshFolder("year") / "journal.sqlite";
    journal::SqliteJournalStore store(made);
    journal::JournalTail tail;
    store.Open(tail);
    std::int64_t sequence = 0;
    std::vector<journal::JournalEntry> entries;
    for (std::int64_t receipt = 1; receipt <= 365 * 500; ++receipt) {
      entries.clear();
      for (int line = 0; line < 10; ++line) {
        entries.push_back(ItemLine(++sequence, receipt));
        if (line == 0) {
          entries.back().typeLetter = 'h';
          entries.back().use = AmountUse::kNone;
          entries.back().text = "     TILLVIEW SHOP";
        }
      }
      const journal::ReceiptRow row{
          receipt, entries.front().at, entries.back().at, 13500, 0, 0, sequence, {}, false, false};
      store.Append(entries, {&row, 1});
    }
    store.Close();
    return made;
  }();
  return file;
}

void VerifyBusyYear(benchmark::State& state) {
  const fs::path file = BusyYear();
  for (auto _ : state) {
    journal::ChainReport report;
    std::string problem;
    if (!journal::VerifyJournalFile(file, report, problem) || !report.faults.empty() ||
        report.rows != 1'825'000) {
      state.SkipWithError(("the year did not verify: " + problem).c_str());
      return;
    }
    benchmark::DoNotOptimize(report);
  }
  state.counters["rows"] = 1'825'000;
}
BENCHMARK(VerifyBusyYear)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
