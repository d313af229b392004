// How fast a till catches up with its journal server: days of sales waiting in its journal (a
// till that was away from the server, or forwards for the first time), sent by the program's own
// sender in its transactions of 1000 rows to a server of the benchmark's own, with the server
// keeping its day figures as the receipts arrive, and with that trigger switched off, side by
// side in one run.
//
//   build/bin/catch_up_bench [days, 30 by default]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "journal/journal_reader.h"
#include "journal/journal_schema.h"
#include "journal/shop_journal.h"
#include "sales_year.h"
#include "server/server_schema.h"
#include "server/server_sender.h"
#include "test_postgres.h"

namespace tillview::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The seconds the sender took to forward every row of the shop's journal to `database`, made
// empty for it; nothing when it did not within ten minutes.
std::optional<double> CatchUp(testing::TestPostgres& postgres, const std::string& database,
                              const std::filesystem::path& shop, bool keepFigures) {
  if (!postgres.MakeDatabase(database)) {
    return std::nullopt;
  }
  std::string problem;
  const server::ServerAddress address = postgres.Address(database);
  std::ostringstream log;
  std::unique_ptr<journal::ShopJournal> journal = journal::OpenShopJournal(shop, nullptr, log);
  journal::JournalReader reader;
  if (!journal || !reader.Open(shop / journal::kJournalFileName, problem)) {
    std::fprintf(stderr, "catch_up_bench: %s%s\n", problem.c_str(), log.str().c_str());
    return std::nullopt;
  }
  const std::int64_t last = reader.LastSequence();
  // The layout made first, as --journal-setup makes it; its trigger of the day figures then
  // switched off for the run without them.
  server::PgSession session;
  server::PgSession::ConnectFailure failure;
  if (!session.Connect(address.connection, std::chrono::seconds(30), failure) ||
      server::MakeSchemaReady(session, std::chrono::seconds(30)).state !=
          server::SchemaState::kReady) {
    std::fprintf(stderr, "catch_up_bench: the layout could not be made: %s\n",
                 failure.words.c_str());
    return std::nullopt;
  }
  if (!keepFigures &&
      !postgres
           .Run(database, "ALTER TABLE tillview.receipt_figures DISABLE TRIGGER keep_day_figures")
           .empty()) {
    return std::nullopt;
  }
  const Clock::time_point started = Clock::now();
  server::ServerSender sender(*journal, shop / journal::kJournalFileName, address, "till", nullptr,
                              log);
  for (int tries = 0; tries < 60'000 && sender.Forwarded() < last; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (sender.Forwarded() < last) {
    std::fprintf(stderr, "catch_up_bench: %lld of %lld rows forwarded: %s\n",
                 static_cast<long long>(sender.Forwarded()), static_cast<long long>(last),
                 sender.Words().c_str());
    return std::nullopt;
  }
  return std::chrono::duration<double>(Clock::now() - started).count();
}

}  // namespace
}  // namespace tillview::bench

int main(int argc, char** argv) {
  using namespace tillview;
  bench::SalesYear year;
  year.lastDay = journal::LocalDateOf(journal::NowUtcMillis());
  year.days = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  const std::filesystem::path shop =
      std::filesystem::temp_directory_path() / ("catch_up_bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(shop);
  const bench::YearWritten written = bench::WriteSalesYear(year, shop / journal::kJournalFileName);
  testing::TestPostgres postgres;
  if (!postgres.SkipReason().empty() || !postgres.Failure().empty()) {
    std::fprintf(stderr, "catch_up_bench: no PostgreSQL server: %s%s\n",
                 postgres.SkipReason().c_str(), postgres.Failure().c_str());
    return 1;
  }
  std::printf("catch_up_bench: %d days, %lld receipts, %lld lines waiting\n", year.days,
              static_cast<long long>(written.receipts), static_cast<long long>(written.lines));
  for (const bool keepFigures : {true, false}) {
    const std::optional<double> seconds =
        bench::CatchUp(postgres, keepFigures ? "kept" : "without", shop, keepFigures);
    if (!seconds) {
      return 1;
    }
    std::printf("  %-36s %7.1f s  (%.0f lines a second)\n",
                keepFigures ? "the server keeping its day figures" : "its day figures' trigger off",
                *seconds, static_cast<double>(written.lines) / *seconds);
  }
  std::filesystem::remove_all(shop);
  return 0;
}
