// What the engine costs for one item the register sends: the classification and the handler
// that the pass runs, with the panel as plain data. The register is in memory and sends the same
// item on every read, so the figures are the engine's alone. Each label says how long the item
// takes on the line, at about 1.04 ms a character with its carriage return.
//
//   build/bin/engine_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "articles/articles.h"
#include "blocking_passes.h"
#include "core/engine.h"
#include "core/main_loop.h"
#include "journal/journal_reader.h"
#include "journal/journal_schema.h"
#include "journal/shop_journal.h"
#include "link/link.h"
#include "mirror/mirror.h"
#include "mirror_for_test.h"
#include "server/server_sender.h"
#include "state/host.h"
#include "state/register_link.h"
#include "test_postgres.h"

namespace tillview {
namespace {

constexpr double kSecondsPerCharacter = 10.0 / 9600.0;  // 8N1 at 9600 baud

// A register that sends the same item on every read and takes every write, allocating nothing.
class RepeatingRegister : public RegisterLink {
 public:
  void Send(std::string_view item) {
    length_ = std::min(item.size(), item_.size());
    std::copy_n(item.begin(), length_, item_.begin());
  }
  long Writes() const { return writes_; }

  std::int32_t Open(char* /*port*/, std::int32_t* handle, std::int32_t /*speed*/) override {
    *handle = 1;
    return 0;
  }
  std::int32_t Close(std::int32_t /*handle*/) override { return 0; }
  std::int32_t Read(std::int32_t* mode, std::int32_t* /*handle*/, std::int32_t* length,
                    char* buffer) override {
    std::copy_n(item_.begin(), length_, buffer);
    *length = static_cast<std::int32_t>(length_);
    *mode = 0;
    return 0;
  }
  std::int32_t Write(std::int32_t* status, std::int32_t* /*handle*/, std::int32_t /*length*/,
                     char* /*buffer*/) override {
    *status = 0;
    ++writes_;
    return 0;
  }

 private:
  std::array<char, 100> item_{};
  std::size_t length_ = 0;
  long writes_ = 0;
};

class QuietHost : public BlockingHost {
 public:
  void PumpEvents() override {}
  void ShowMessage(std::string_view, std::string_view) override {}
  [[noreturn]] void EndProcess() override { std::abort(); }
  double TimeOfDay() override { return 36000.0; }
};

// A shop of 1000 articles, codes 2001 to 3000: the largest table the program keeps.
class ShopOfAThousand {
 public:
  ShopOfAThousand() {
    char folder[] = "/tmp/tillview-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
      std::abort();
    }
    path_ = folder;
    std::ofstream articles(path_ / "art", std::ios::binary);
    for (int code = 2001; code <= 3000; ++code) {
      articles << code << " ARTICLE " << code << " " << (code % 97 + 1) * 100 << " " << code % 8 + 1
               << "\r\n";
    }
  }
  ~ShopOfAThousand() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The engine after its start-up, on the in-memory register, in the middle of a sale; with the
// shop's journal in its folder when asked, as the program keeps it.
struct BenchEngine {
  explicit BenchEngine(bool withJournal = false) : engine(link, host, shop.Path()) {
    if (withJournal) {
      journal = journal::OpenShopJournal(shop.Path(), nullptr, std::cerr);
      engine.UseJournal(journal.get());
    }
    StartUp(engine);
    OpenLink(engine);
    if (engine.catalogue.Articles().ArtCount != 1000) {
      std::abort();
    }
    for (const char* item : {"1500P", "h  MY TILL", "h  RECEIPT 1", "h  12-05-2025"}) {
      link.Send(item);
      RunPass(engine);
    }
  }

  ShopOfAThousand shop;
  RepeatingRegister link;
  QuietHost host;
  Engine engine;
  std::unique_ptr<journal::ShopJournal> journal;
};

// One pass per iteration, each handling `item` as the register sends it.
void RunPasses(benchmark::State& bench, std::string_view item, bool withJournal = false) {
  BenchEngine tillview(withJournal);
  tillview.link.Send(item);
  for (auto _ : bench) {
    RunPass(tillview.engine);
  }
  const double lineMilliseconds = static_cast<double>(item.size() + 1) * kSecondsPerCharacter * 1e3;
  char label[64];
  std::snprintf(label, sizeof label, "%zu characters, %.1f ms on the line", item.size() + 1,
                lineMilliseconds);
  bench.SetLabel(label);
}

// A key struck on the register: 15.00 on department 1.
void KeyToken(benchmark::State& bench) {
  RunPasses(bench, "1500P");
}
// An item line of the receipt, its amount added to the sale.
void PrintLineWithAmount(benchmark::State& bench) {
  RunPasses(bench, "bDEPT 1             1.500");
}
// The same two with the shop's journal: each pass commits its row to journal.sqlite in the shop
// folder (on this machine's disk) before it ends.
void KeyTokenJournalled(benchmark::State& bench) {
  RunPasses(bench, "1500P", true);
}
void PrintLineWithAmountJournalled(benchmark::State& bench) {
  RunPasses(bench, "bDEPT 1             1.500", true);
}
// The item line with the journal forwarded to a journal server as the program does when the shop
// has one: the sender's thread reads each new row from the journal and sends it to PostgreSQL
// (a server of the benchmark's own, on a Unix socket) while the passes go on.
void PrintLineWithAmountForwarded(benchmark::State& bench) {
  testing::TestPostgres postgres;
  if (!postgres.SkipReason().empty() || !postgres.Failure().empty() ||
      !postgres.MakeDatabase("journal")) {
    bench.SkipWithError("no PostgreSQL server could be started for the benchmark");
    return;
  }
  BenchEngine tillview(true);
  const std::filesystem::path file = tillview.shop.Path() / journal::kJournalFileName;
  std::string problem;
  const std::optional<server::ServerAddress> address =
      server::ParseServerAddress(postgres.Connection("journal"), problem);
  server::ServerSender sender(*tillview.journal, file, *address, "bench", nullptr, std::cerr);
  for (int tries = 0; tries < 1000 && sender.State() != server::ServerState::kForwarding; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::string item = "bDEPT 1             1.500";
  tillview.link.Send(item);
  for (auto _ : bench) {
    RunPass(tillview.engine);
  }
  journal::JournalReader reader;
  const std::int64_t written = reader.Open(file, problem) ? reader.LastSequence() : 0;
  for (int tries = 0; tries < 3000 && sender.Forwarded() < written; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  char label[96];
  std::snprintf(label, sizeof label, "%lld of %lld rows forwarded soon after",
                static_cast<long long>(sender.Forwarded()), static_cast<long long>(written));
  bench.SetLabel(label);
}
// An error the register shows: E03, a department key with no price.
void ErrorMessage(benchmark::State& bench) {
  RunPasses(bench, "E03 ");
}
// A scanned code, the last of the 1000 articles: the lookup and the article's keys sent back.
void ScannedArticleFound(benchmark::State& bench) {
  RunPasses(bench, "\"3000");
}
// A scanned code that no article has: the whole table searched, the code sent back with PLU.
void ScannedCodeMissing(benchmark::State& bench) {
  RunPasses(bench, "\"9999");
}

// The lookup alone, of a code that no article has, in the table of 1000.
void LookupMissing(benchmark::State& bench) {
  BenchEngine tillview;
  MirrorState& state = MirrorForTest::State(tillview.engine.mirror);
  for (auto _ : bench) {
    ReceivedItem item;
    tillview.engine.mirror.LookupArticle(item, "9999");
    state.KeyQueue.Clear();
  }
}

BENCHMARK(KeyToken);
BENCHMARK(PrintLineWithAmount);
BENCHMARK(KeyTokenJournalled);
BENCHMARK(PrintLineWithAmountJournalled);
BENCHMARK(PrintLineWithAmountForwarded);
BENCHMARK(ErrorMessage);
BENCHMARK(ScannedArticleFound);
BENCHMARK(ScannedCodeMissing);
BENCHMARK(LookupMissing);

}  // namespace
}  // namespace tillview

BENCHMARK_MAIN();
