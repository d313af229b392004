// Makes a busy year in a shop folder's journal, as the program would have written it: 500 sales a
// day for 365 days up to today, some ten print lines each.
//
//   make_year_journal SHOP_FOLDER [--days N] [--receipts-per-day N] [--seed N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "journal/journal_schema.h"
#include "sales_year.h"

int main(int argc, char** argv) {
  using namespace tillview;
  if (argc < 2 || argc % 2 != 0) {
    std::fprintf(stderr,
                 "usage: make_year_journal SHOP_FOLDER [--days N] [--receipts-per-day N] "
                 "[--seed N]\n");
    return 2;
  }
  bench::SalesYear year;
  year.lastDay = journal::LocalDateOf(journal::NowUtcMillis());
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const int value = std::atoi(argv[i + 1]);
    if (option == "--days") {
      year.days = value;
    } else if (option == "--receipts-per-day") {
      year.receiptsPerDay = value;
    } else if (option == "--seed") {
      year.seed = static_cast<std::uint32_t>(value);
    } else {
      std::fprintf(stderr, "make_year_journal: unknown option %s\n", option.c_str());
      return 2;
    }
  }
  const std::filesystem::path file = std::filesystem::path(argv[1]) / journal::kJournalFileName;
  const auto started = std::chrono::steady_clock::now();
  const bench::YearWritten written = bench::WriteSalesYear(year, file);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("make_year_journal: %lld receipts, %lld lines in %s (%.1f s)\n",
              static_cast<long long>(written.receipts), static_cast<long long>(written.lines),
              file.c_str(), seconds);
  return 0;
}
