#include "cli/run_without_panel.h"

#include <filesystem>

#include "link/library_link.h"
#include "ports/serial_ports.h"

namespace tillview {
namespace {

constexpr int kUsageStatus = 2;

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
    case StartAction::kUsageError:
      errors << "tillview: " << line.problem << "\n\n" << UsageText();
      return kUsageStatus;
  }
  return kUsageStatus;
}

}  // namespace tillview
