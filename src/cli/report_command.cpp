#include "cli/report_command.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <vector>

#include "cli/output_guard.h"
#include "cli/shop_folder.h"
#include "journal/journal_schema.h"
#include "journal/period_report.h"
#include "journal/report_output.h"
#include "server/journal_settings.h"
#include "words/message_prefix.h"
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

// A report, and whose tills it is of in words: empty for this till's own journal.
struct TillsReport {
  journal::PeriodReport report;
  std::string tills;
  ShopMoney shop;  // the shop's name and money, from its settings file
};

// The report of the shop's own journal; a shop without a journal yet has a report of zeros.
bool ReadOwnReport(const std::filesystem::path& shop, const CommandLine& line, TillsReport& read,
                   std::string& problem) {
  const auto [from, to] = DaysOf(line);
  const std::filesystem::path file = shop / journal::kJournalFileName;
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    read.report = journal::EmptyReport(from, to);
    return true;
  }
  journal::JournalReader reader;
  if (!reader.Open(file, problem)) {
    return false;
  }
  read.report = journal::ReadPeriodReport(reader, from, to);
  problem = reader.Problem();
  return problem.empty();
}

std::string Listed(const std::vector<std::string>& names) {
  std::string listed;
  for (const std::string& name : names) {
    listed += (listed.empty() ? "\"" : ", \"") + name + "\"";
  }
  return listed;
}

// The report of the journal server's tills, or of the one --till names.
bool ReadServerReport(const server::ServerAddress& address, const CommandLine& line,
                      TillsReport& read, std::string& problem) {
  server::ServerJournalReader reader(address, std::chrono::seconds(30));
  if (!reader.Open(problem)) {
    problem += OwnWords("command line", " (--journal local reports this till's own journal)");
    return false;
  }
  if (line.till && !KnowsTheTill(reader, address, *line.till, problem)) {
    return false;
  }
  reader.ChooseTill(line.till.value_or(""));
  read.tills = line.till ? FillIn(OwnWords("report", "Till %1"), {*line.till})
                         : OwnWords("report", "All tills");
  const auto [from, to] = DaysOf(line);
  read.report = journal::ReadPeriodReport(reader, from, to);
  problem = reader.Problem();
  return problem.empty();
}

// The journal server's report when the shop has one, else this till's own; a setting that could
// not be used is said on `errors`, as the export says it.
bool ReadReport(const std::filesystem::path& shop, const CommandLine& line, TillsReport& read,
                std::ostream& errors, std::string& problem) {
  const server::JournalSettings settings = server::ReadJournalSettings(shop, line.journal);
  read.shop = ReadShopMoney(shop);
  for (const std::string& said : settings.problems) {
    errors << kMessagePrefix << said << '\n';
  }
  if (settings.server) {
    return ReadServerReport(*settings.server, line, read, problem);
  }
  if (line.till) {
    problem = FillIn(OwnWords("command line",
                              "--till \"%1\" chooses among the tills of a "
                              "journal server, and this shop has none"),
                     {*line.till});
    return false;
  }
  return ReadOwnReport(shop, line, read, problem);
}

void Write(const CommandLine& line, const TillsReport& read, std::ostream& out) {
  if (line.format == "csv") {
    journal::WriteReportCsv(read.report, out);
  } else {
    journal::WriteReportText(read.report, out, read.shop, read.tills);
  }
}

// The report as PDF in the --output file, or as text or CSV there or on `out`.
bool WriteWhereAsked(const CommandLine& line, const TillsReport& read, std::ostream& out,
                     const ReportPdfWriter& pdf, std::string& problem) {
  if (line.format == "pdf") {
    if (!pdf) {
      problem = OwnWords("command line", "this build of Tillview writes no PDF");
      return false;
    }
    return pdf(read.report, read.shop, read.tills, *line.output, problem);
  }
  if (!line.output) {
    Write(line, read, out);
    out.flush();
    return static_cast<bool>(out);
  }
  std::ofstream file(*line.output, std::ios::binary | std::ios::trunc);
  Write(line, read, file);
  file.close();
  if (!file) {
    const std::string reason = std::strerror(errno);  // before the words may set errno
    problem = FillIn(OwnWords("command line", "cannot write %1: %2"), {*line.output, reason});
  }
  return static_cast<bool>(file);
}

}  // namespace

bool KnowsTheTill(server::ServerJournalReader& reader, const server::ServerAddress& address,
                  const std::string& till, std::string& problem) {
  const std::vector<std::string> tills = reader.Tills();
  problem = reader.Problem();
  if (!problem.empty() || std::find(tills.begin(), tills.end(), till) != tills.end()) {
    return problem.empty();
  }
  problem = tills.empty()
                ? FillIn(OwnWords("command line",
                                  "the journal server %1 knows no till \"%2\" (it "
                                  "holds no till's lines yet)"),
                         {address.shown, till})
                : FillIn(OwnWords("command line",
                                  "the journal server %1 knows no till \"%2\" (its tills: %3)"),
                         {address.shown, till, Listed(tills)});
  return false;
}

int WriteReport(const CommandLine& line, std::ostream& out, std::ostream& errors,
                const ReportPdfWriter& pdf) {
  const ShopFolderChoice shop = ChooseShopFolder(line);
  std::string problem = shop.problem;
  if (problem.empty() && line.output) {
    problem = WhyNotWriteOver(*line.output, shop.folder);
  }
  TillsReport read;
  if (problem.empty() && ReadReport(shop.folder, line, read, errors, problem) &&
      WriteWhereAsked(line, read, out, pdf, problem)) {
    return 0;
  }
  if (!problem.empty()) {
    errors << kMessagePrefix
           << FillIn(OwnWords("command line", "cannot make the report: %1"), {problem}) << '\n';
  }
  return 1;
}

}  // namespace tillview
