#include "cli/run_without_panel.h"

#include <filesystem>

#include "cli/shop_folder.h"
#include "journal/csv_export.h"
#include "link/library_link.h"
#include "ports/serial_ports.h"

namespace tillview {
namespace {

constexpr int kUsageStatus = 2;

// The journal of the shop folder that the command line names, as CSV on `out`.
int ExportJournal(const CommandLine& line, std::ostream& out, std::ostream& errors) {
  const ShopFolderChoice shop = ChooseShopFolder(line);
  std::string problem = shop.problem;
  if (problem.empty() &&
      journal::ExportShopJournalCsv(shop.folder, line.from, line.to, out, problem)) {
    return 0;
  }
  errors << "tillview: cannot export the journal: " << problem << '\n';
  return 1;
}

void ShowVersion(std::ostream& out) {
  out << "tillview " << TILLVIEW_VERSION << '\n';
  const std::filesystem::path library = FindRegisterLibrary();
  out << "register-interface library: "
      << (library.empty() ? std::string("not found") : library.string()) << '\n';
}

}  // namespace

std::optional<int> RunWithoutPanel(const CommandLine& line, std::ostream& out,
                                   std::ostream& errors) {
  switch (line.action) {
    case StartAction::kRunPanel:
      return std::nullopt;
    case StartAction::kShowHelp:
      out << UsageText();
      return 0;
    case StartAction::kShowVersion:
      ShowVersion(out);
      return 0;
    case StartAction::kListPorts:
      out << DescribeSerialPorts(ListSerialPorts(SystemSerialPortRoots()));
      return 0;
    case StartAction::kExportJournal:
      return ExportJournal(line, out, errors);
    case StartAction::kUsageError:
      errors << "tillview: " << line.problem << "\n\n" << UsageText();
      return kUsageStatus;
  }
  return kUsageStatus;
}

}  // namespace tillview
