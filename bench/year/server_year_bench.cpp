// What a busy year of many tills costs on a journal server, side by side in one run: reports of a
// day, a week, a month and the year over every till and over one, from the server's day figures,
// and whether they are the reports its lines give; searches across the year; one till's CSV
// export of the year. Each figure is the median of its runs, on a warm cache. The work is the
// server's: the processor time shown is this process's alone.
//
//   build/bin/server_year_bench CONNECTION [runs, 5 by default]
//
// CONNECTION is a journal server's connection string, filled by make_server_year (its last line
// says it), read in the time zone that filled it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "journal/csv_export.h"
#include "journal/period_report.h"
#include "journal/report_output.h"
#include "server/server_reader.h"

namespace tillview::bench {
namespace {

void MeasureReports(server::ServerJournalReader& reader, const std::string& tills,
                    journal::LocalDate lastDay, int runs) {
  std::printf(" reports of %s, with the period before each\n", tills.c_str());
  MeasurePeriodReports(reader, lastDay, runs, 2000);
}

// The report of `days` days read from the lines as well, once, and whether the two agree.
void CompareWithTheLines(server::ServerJournalReader& reader, journal::LocalDate lastDay,
                         int days) {
  const journal::LocalDate from = journal::DaysAfter(lastDay, 1 - days);
  journal::PeriodReport fromLines;
  const Timing lines = Median(1, [&] {
    fromLines = journal::ReadPeriodReport(reader, from, lastDay, journal::ReportLines::kEveryLine);
  });
  const bool same = fromLines == journal::ReadPeriodReport(reader, from, lastDay);
  Print(std::to_string(days) + " days read from the lines (" +
            (same ? "the same report" : "A DIFFERENT REPORT") + ")",
        lines, 2000);
}

void MeasureSearches(server::ServerJournalReader& reader, int runs) {
  constexpr std::size_t kMost = 500;  // as many as the journal window shows
  std::printf(" searches across the year of every till, %zu lines at most\n", kMost);
  for (const std::string typed :
       {"TOTAL", "ricarica", "RECEIPT 123456", "CAFF\xC8", "20.000", "nowhere at all", "PI"}) {
    std::size_t found = 0;
    const Timing timing = Median(runs, [&] { found = reader.Search(typed, kMost).size(); });
    std::string shown = typed;
    std::replace(shown.begin(), shown.end(), '\xC8', 'E');
    Print("\"" + shown + "\" (" + std::to_string(found) + " found)", timing, 500);
  }
}

void MeasureExport(server::ServerJournalReader& reader, journal::LocalDate lastDay) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "server_year_bench_lines.csv";
  std::printf(" CSV export of one till's year, to a file\n");
  const Timing lines = Median(1, [&] {
    std::ofstream out(file, std::ios::binary);
    journal::ExportLinesCsv(reader, journal::DaysAfter(lastDay, -364), lastDay, out);
  });
  Print("lines (" + std::to_string(std::filesystem::file_size(file) >> 20) + " MB)", lines, 10'000);
  std::filesystem::remove(file);
}

int Run(const std::string& connection, int runs) {
  std::string problem;
  const std::optional<server::ServerAddress> address =
      server::ParseServerAddress(connection, problem);
  if (!address) {
    std::fprintf(stderr, "server_year_bench: %s\n", problem.c_str());
    return 2;
  }
  // A report read from the lines of many tills takes long: the server is given time to answer.
  server::ServerJournalReader reader(*address, std::chrono::minutes(10));
  if (!reader.Open(problem)) {
    std::fprintf(stderr, "server_year_bench: %s\n", problem.c_str());
    return 1;
  }
  const std::vector<std::string> tills = reader.Tills();
  const std::optional<journal::LocalDate> lastDay = reader.LastDay();
  if (tills.empty() || !lastDay) {
    std::fprintf(stderr, "server_year_bench: the server holds no lines\n");
    return 1;
  }
  std::printf("server_year_bench: %zu tills, last day %s, %d runs each\n", tills.size(),
              journal::FormatLocalDate(*lastDay).c_str(), runs);
  MeasureReports(reader, "every till", *lastDay, runs);
  CompareWithTheLines(reader, *lastDay, 1);
  MeasureSearches(reader, runs);
  reader.ChooseTill(tills.front());
  MeasureReports(reader, "till " + tills.front(), *lastDay, runs);
  CompareWithTheLines(reader, *lastDay, 365);
  MeasureExport(reader, *lastDay);
  return reader.Problem().empty() ? 0 : 1;
}

}  // namespace
}  // namespace tillview::bench

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: server_year_bench CONNECTION [runs]\n");
    return 2;
  }
  const int runs = argc == 3 ? std::max(1, std::atoi(argv[2])) : 5;
  return tillview::bench::Run(argv[1], runs);
}
