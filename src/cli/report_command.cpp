#include "cli/report_command.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "cli/shop_folder.h"
#include "journal/journal_schema.h"
#include "journal/period_report.h"
#include "journal/report_output.h"
#include "server/journal_settings.h"
#include "words/own_words.h"

namespace tillview {
namespace {

// The days of the report: today so far by default; one day when only one end is given.
std::pair<journal::LocalDate, journal::LocalDate> DaysOf(const CommandLine& line) {
  const journal::LocalDate today = journal::LocalDateOf(journal::NowUtcMillis());
  if (line.from && line.to) {
    return {*line.from, *line.to};
  }
  if (line.from) {
    return {*line.from, std::max(*line.from, today)};
  }
  if (line.to) {
    return {*line.to, *line.to};
  }
  return {today, today};
}

// The report of the shop's own journal; a shop without a journal yet has a report of zeros.
bool ReadReport(const std::filesystem::path& shop, const CommandLine& line,
                journal::PeriodReport& report, std::string& problem) {
  const auto [from, to] = DaysOf(line);
  const std::filesystem::path file = shop / journal::kJournalFileName;
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    report = journal::EmptyReport(from, to);
    return true;
  }
  journal::JournalReader reader;
  if (!reader.Open(file, problem)) {
    return false;
  }
  report = journal::ReadPeriodReport(reader, from, to);
  problem = reader.Problem();
  return problem.empty();
}

void Write(const CommandLine& line, const journal::PeriodReport& report, std::ostream& out) {
  if (line.format == "csv") {
    journal::WriteReportCsv(report, out);
  } else {
    journal::WriteReportText(report, out);
  }
}

}  // namespace

int WriteReport(const CommandLine& line, std::ostream& out, std::ostream& errors) {
  const ShopFolderChoice shop = ChooseShopFolder(line);
  std::string problem = shop.problem;
  journal::PeriodReport report;
  if (problem.empty()) {
    const server::JournalSettings settings = server::ReadJournalSettings(shop.folder, line.journal);
    if (line.till) {
      problem = FillIn(OwnWords("command line",
                                "--till \"%1\": the report reads this till's own journal, which "
                                "knows no other till"),
                       {*line.till});
    } else if (ReadReport(shop.folder, line, report, problem)) {
      if (settings.server) {
        errors << "tillview: "
               << OwnWords("command line", "the report is of this till's own journal") << '\n';
      }
      if (!line.output) {
        Write(line, report, out);
        out.flush();
        return out ? 0 : 1;
      }
      std::ofstream file(*line.output, std::ios::binary | std::ios::trunc);
      Write(line, report, file);
      file.close();
      if (file) {
        return 0;
      }
      const std::string reason = std::strerror(errno);  // before the words may set errno
      problem = FillIn(OwnWords("command line", "cannot write %1: %2"), {*line.output, reason});
    }
  }
  errors << "tillview: "
         << FillIn(OwnWords("command line", "cannot make the report: %1"), {problem}) << '\n';
  return 1;
}

}  // namespace tillview
