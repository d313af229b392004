// What a busy year in the journal costs, side by side in one run: opening the journal as the
// program does at its start (a year's journal against an empty one), bringing a year's journal of
// the last layout up to date, reports of a day, a week, a month and the year, searches across the
// year (the indexed search against reading every line, as before the index), and the year's CSV
// exports. Each figure is the median of its runs, on a warm page cache.
//
//   build/bin/year_bench SHOP_FOLDER [runs, 5 by default [the one part to measure]]
//
// SHOP_FOLDER holds a year's journal made by make_year_journal; when it holds none, one is made
// first (some minutes).
#include <sqlite3.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "journal/csv_export.h"
#include "journal/journal_reader.h"
#include "journal/journal_schema.h"
#include "journal/period_report.h"
#include "journal/shop_journal.h"
#include "journal/sqlite_connection.h"
#include "panel/windows1252.h"
#include "sales_year.h"

namespace tillview::bench {
namespace {

std::filesystem::path TemporaryFolder() {
  char folder[] = "/tmp/tillview-year-XXXXXX";
  return mkdtemp(folder) != nullptr ? folder : "";
}

// The journal opened as the program opens it at its start, and closed again.
void OpenAsTheProgramDoes(const std::filesystem::path& shop) {
  std::ostringstream log;
  std::unique_ptr<journal::ShopJournal> opened = journal::OpenShopJournal(shop, nullptr, log);
  opened->KeepEverythingAtEnd(std::chrono::milliseconds(100));
}

void MeasureStart(const std::filesystem::path& shop, int runs) {
  const std::filesystem::path empty = TemporaryFolder();
  std::printf(" the journal opened as at the program's start\n");
  Print("no journal yet (a new one made)",
        Median(runs,
               [&] {
                 std::filesystem::remove(empty / journal::kJournalFileName);
                 OpenAsTheProgramDoes(empty);
               }),
        300);
  Print("an empty journal", Median(runs, [&] { OpenAsTheProgramDoes(empty); }), 300);
  Print("a year's journal", Median(runs, [&] { OpenAsTheProgramDoes(shop); }), 300);
  std::filesystem::remove_all(empty);
}

// A copy of the year's journal as an older layout left it (`makeOlder` takes away what came
// after it), brought up to date once: the first start of a new program on an old year.
void MeasureUpgrade(const std::filesystem::path& shop, const std::string& what,
                    const char* makeOlder) {
  const std::filesystem::path copy = TemporaryFolder();
  const std::filesystem::path file = copy / journal::kJournalFileName;
  std::filesystem::copy_file(shop / journal::kJournalFileName, file);
  {
    journal::Connection connection;
    connection.Open(file, SQLITE_OPEN_READWRITE);
    if (connection.Execute(makeOlder) != SQLITE_OK) {
      std::printf("  %s: %s\n", what.c_str(), connection.LastError().c_str());
    }
  }
  const Timing timing = Median(1, [&] { OpenAsTheProgramDoes(copy); });
  journal::Connection upgraded;
  upgraded.Open(file, SQLITE_OPEN_READONLY);
  const std::int64_t version = upgraded.QueryInt("PRAGMA user_version").value_or(0);
  std::printf("  %-50s %8.1f ms (processor %8.1f ms)  once, at the first start%s\n", what.c_str(),
              timing.wall, timing.processor,
              version == journal::kSchemaVersion ? "" : "  NOT BROUGHT UP TO DATE");
  std::filesystem::remove_all(copy);
}

void MeasureUpgrades(const std::filesystem::path& shop) {
  std::printf(" a year's journal of an older layout, brought up to date once\n");
  MeasureUpgrade(shop, "counting the day figures (layout 4)",
                 "DROP TABLE day_figure; DROP TABLE figure_day; PRAGMA user_version=4; VACUUM;");
  MeasureUpgrade(
      shop, "the index of texts and the figures (layout 3)",
      "DROP TABLE day_figure; DROP TABLE figure_day; DROP TRIGGER line_text_of_new_line; "
      "DROP TABLE line_text; DROP INDEX line_amount; PRAGMA user_version=3; VACUUM;");
}

void MeasureReports(journal::JournalReader& reader, journal::LocalDate lastDay, int runs) {
  std::printf(" reports, with the period before each\n");
  MeasurePeriodReports(reader, lastDay, runs, 1000);
  // The year's report as it was read before the day figures, from every line, and whether the two
  // agree to the last figure.
  const journal::LocalDate yearFrom = journal::DaysAfter(lastDay, -364);
  journal::PeriodReport fromLines;
  const Timing lines = Median(runs, [&] {
    fromLines =
        journal::ReadPeriodReport(reader, yearFrom, lastDay, journal::ReportLines::kEveryLine);
  });
  const bool same = fromLines == journal::ReadPeriodReport(reader, yearFrom, lastDay);
  Print(std::string("the year's, read from the lines (") +
            (same ? "the same report" : "A DIFFERENT REPORT") + ")",
        lines, 1000);
  Print("the journal window's day summary",
        Median(runs,
               [&] {
                 reader.SummaryOf(lastDay);
                 reader.ReceiptsOf(lastDay);
               }),
        100);
}

// fold1252(text), as the reader defines it, for the search as it was before the index.
void FoldCase(sqlite3_context* context, int /*count*/, sqlite3_value** values) {
  const auto* bytes = static_cast<const char*>(sqlite3_value_blob(values[0]));
  const std::string folded = UpperCase1252(std::string_view(
      bytes != nullptr ? bytes : "", static_cast<std::size_t>(sqlite3_value_bytes(values[0]))));
  sqlite3_result_blob64(context, folded.data(), folded.size(), SQLITE_TRANSIENT);
}

// The search before the index: every line read, the newest first, until `most` are found.
std::size_t ScanAsBefore(journal::Connection& connection, const std::string& typed,
                         std::size_t most) {
  journal::Statement query(
      connection.Handle(),
      "SELECT seq FROM line WHERE amount = ?1 OR instr(fold1252(text), ?2) > 0 "
      "ORDER BY seq DESC LIMIT ?3");
  query.Bind(1, journal::AmountOfSearch(typed));
  query.BindBlob(2, UpperCase1252(typed));
  query.Bind(3, static_cast<std::int64_t>(most));
  std::size_t found = 0;
  while (query.Step() == SQLITE_ROW) {
    ++found;
  }
  return found;
}

void MeasureSearches(journal::JournalReader& reader, const std::filesystem::path& file, int runs) {
  journal::Connection before;
  before.Open(file, SQLITE_OPEN_READONLY);
  sqlite3_create_function(before.Handle(), "fold1252", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                          nullptr, &FoldCase, nullptr, nullptr);
  // As many as the journal window shows.
  constexpr std::size_t kMost = 500;
  std::printf(" searches across the year, %zu lines at most (indexed; every line read as before)\n",
              kMost);
  for (const std::string typed :
       {"TOTAL", "ricarica", "RECEIPT 123456", "CAFF\xC8", "20.000", "nowhere at all", "PI"}) {
    std::size_t found = 0;
    const Timing indexed = Median(runs, [&] { found = reader.Search(typed, kMost).size(); });
    const Timing scanned = Median(runs, [&] { ScanAsBefore(before, typed, kMost); });
    std::string shown = typed;
    std::replace(shown.begin(), shown.end(), '\xC8', 'E');
    Print("\"" + shown + "\" (" + std::to_string(found) + " found; read as before " +
              std::to_string(static_cast<int>(scanned.wall)) + " ms)",
          indexed, 500);
  }
}

void MeasureExports(journal::JournalReader& reader, journal::LocalDate lastDay) {
  const journal::LocalDate from = journal::DaysAfter(lastDay, -364);
  const std::filesystem::path folder = TemporaryFolder();
  std::printf(" CSV exports of the year, to a file\n");
  const Timing lines = Median(1, [&] {
    std::ofstream out(folder / "lines.csv", std::ios::binary);
    journal::ExportLinesCsv(reader, from, lastDay, out);
  });
  Print("lines (" + std::to_string(std::filesystem::file_size(folder / "lines.csv") >> 20) + " MB)",
        lines, 10'000);
  const Timing receipts = Median(1, [&] {
    std::ofstream out(folder / "receipts.csv", std::ios::binary);
    journal::ExportReceiptsCsv(reader, from, lastDay, out);
  });
  Print("receipts (" + std::to_string(std::filesystem::file_size(folder / "receipts.csv") >> 20) +
            " MB)",
        receipts, 10'000);
  std::filesystem::remove_all(folder);
}

int Run(const std::filesystem::path& shop, int runs, const std::string& only) {
  const std::filesystem::path file = shop / journal::kJournalFileName;
  if (!std::filesystem::exists(file)) {
    SalesYear year;
    year.lastDay = journal::LocalDateOf(journal::NowUtcMillis());
    std::printf("year_bench: making a year's journal in %s\n", file.c_str());
    WriteSalesYear(year, file);
  }
  journal::JournalReader reader;
  std::string problem;
  if (!reader.Open(file, problem)) {
    std::fprintf(stderr, "year_bench: %s\n", problem.c_str());
    return 1;
  }
  const std::optional<journal::LocalDate> lastDay = reader.LastDay();
  journal::Connection counts;
  counts.Open(file, SQLITE_OPEN_READONLY);
  std::printf("A year's journal: %lld lines, %lld receipts, %lld MB, up to %s\n",
              static_cast<long long>(counts.QueryInt("SELECT count(*) FROM line").value_or(0)),
              static_cast<long long>(counts.QueryInt("SELECT count(*) FROM receipt").value_or(0)),
              static_cast<long long>(std::filesystem::file_size(file) >> 20),
              journal::FormatLocalDate(lastDay.value_or(journal::LocalDate{})).c_str());
  const auto measures = [&only](const char* part) { return only.empty() || only == part; };
  if (measures("start")) {
    MeasureStart(shop, runs);
  }
  if (measures("reports")) {
    MeasureReports(reader, lastDay.value_or(journal::LocalDate{}), runs);
  }
  if (measures("searches")) {
    MeasureSearches(reader, file, runs);
  }
  if (measures("exports")) {
    MeasureExports(reader, lastDay.value_or(journal::LocalDate{}));
  }
  if (measures("upgrades")) {
    MeasureUpgrades(shop);
  }
  return reader.Problem().empty() ? 0 : 1;
}

}  // namespace
}  // namespace tillview::bench

int main(int argc, char** argv) {
  const int runs = argc >= 3 ? std::atoi(argv[2]) : 5;
  if (argc < 2 || argc > 4 || runs <= 0) {
    std::fprintf(
        stderr, "usage: year_bench SHOP_FOLDER [runs [start|reports|searches|exports|upgrades]]\n");
    return 2;
  }
  return tillview::bench::Run(argv[1], runs, argc == 4 ? argv[3] : "");
}
