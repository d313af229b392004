#include "cli/verify_command.h"

#include <ostream>

#include "cli/shop_folder.h"
#include "journal/chain_verifier.h"
#include "journal/journal_schema.h"
#include "server/journal_settings.h"

namespace tillview {
namespace {

// The faults, one a line, or the summary; 1 when there were faults.
int Tell(const std::string& journal, const journal::ChainReport& report, std::ostream& out) {
  for (const std::string& fault : report.faults) {
    out << fault << '\n';
  }
  if (!report.faults.empty()) {
    return 1;
  }
  out << journal << ": " << journal::ChainSummary(report) << '\n';
  return 0;
}

int VerifyLocal(const std::filesystem::path& shop, const CommandLine& line, std::ostream& out,
                std::ostream& errors) {
  if (line.till) {
    errors << "tillview: --till chooses among the tills of a journal server, and this shop has "
              "none\n";
    return 1;
  }
  const std::filesystem::path file = shop / journal::kJournalFileName;
  journal::ChainReport report;
  std::string problem;
  if (!journal::VerifyJournalFile(file, report, problem)) {
    errors << "tillview: cannot verify the journal: " << problem << '\n';
    return 1;
  }
  return Tell(file.string(), report, out);
}

}  // namespace

int VerifyJournal(const CommandLine& line, std::ostream& out, std::ostream& errors) {
  const ShopFolderChoice shop = ChooseShopFolder(line);
  if (!shop.problem.empty()) {
    errors << "tillview: cannot verify the journal: " << shop.problem << '\n';
    return 1;
  }
  const server::JournalSettings settings = server::ReadJournalSettings(shop.folder, line.journal);
  for (const std::string& said : settings.problems) {
    errors << "tillview: " << said << '\n';
  }
  return VerifyLocal(shop.folder, line, out, errors);
}

}  // namespace tillview
