#include "cli/run_without_panel.h"

#include <filesystem>

#include "cli/report_command.h"
#include "cli/shop_folder.h"
#include "cli/verify_command.h"
#include "journal/csv_export.h"
#include "link/library_link.h"
#include "ports/serial_ports.h"
#include "server/journal_settings.h"
#include "server/server_reader.h"
#include "server/server_schema.h"

namespace tillview {
namespace {

constexpr int kUsageStatus = 2;

// The journal server's lines, of every till or of the one --till names.
bool ExportServerJournal(const server::ServerAddress& address, const CommandLine& line,
                         std::ostream& out, std::string& problem) {
  server::ServerJournalReader reader(address, std::chrono::seconds(30));
  if (!reader.Open(problem)) {
    problem += " (--journal local exports this till's own journal)";
    return false;
  }
  reader.ChooseTill(line.till.value_or(""));
  return journal::ExportToStream(reader, line.from, line.to, out, problem);
}

// The journal of the shop folder that the command line names, as CSV on `out`: the journal
// server's when the shop's settings or --journal name one, else this till's own.
int ExportJournal(const CommandLine& line, std::ostream& out, std::ostream& errors) {
  const ShopFolderChoice shop = ChooseShopFolder(line);
  std::string problem = shop.problem;
  if (problem.empty()) {
    const server::JournalSettings settings = server::ReadJournalSettings(shop.folder, line.journal);
    for (const std::string& said : settings.problems) {
      errors << "tillview: " << said << '\n';
    }
    if (line.receipts) {
      if (settings.server) {
        errors << "tillview: the receipts are those of this till's own journal\n";
      }
      if (journal::ExportShopReceiptsCsv(shop.folder, line.from, line.to, out, problem)) {
        return 0;
      }
    } else if (settings.server) {
      if (ExportServerJournal(*settings.server, line, out, problem)) {
        return 0;
      }
    } else if (line.till) {
      problem = "--till chooses among the tills of a journal server, and this shop has none";
    } else if (journal::ExportShopJournalCsv(shop.folder, line.from, line.to, out, problem)) {
      return 0;
    }
  }
  errors << "tillview: cannot export the journal: " << problem << '\n';
  return 1;
}

// Makes the journal's tables on the shop's journal server, or brings them up to date, as the role
// the connection names (the database's owner, once).
int SetUpJournal(const CommandLine& line, std::ostream& out, std::ostream& errors) {
  const ShopFolderChoice shop = ChooseShopFolder(line);
  const server::JournalSettings settings = server::ReadJournalSettings(shop.folder, line.journal);
  for (const std::string& said : settings.problems) {
    errors << "tillview: " << said << '\n';
  }
  if (!settings.server) {
    errors << "tillview: no journal server to set up: give --journal, or \"journal = ...\" in "
           << server::kShopSettingsFile << '\n';
    return 1;
  }
  constexpr std::chrono::seconds kSilence{30};
  server::PgSession session;
  server::PgSession::ConnectFailure failure;
  if (!session.Connect(settings.server->connection, kSilence, failure)) {
    errors << "tillview: cannot connect to the journal server " << settings.server->shown << ": "
           << failure.words << '\n';
    return 1;
  }
  const server::SchemaCheck check = server::MakeSchemaReady(session, kSilence);
  switch (check.state) {
    case server::SchemaState::kReady:
      out << "The journal's tables on " << settings.server->shown << " are ready (layout "
          << server::kServerSchemaVersion << ").\n";
      return 0;
    case server::SchemaState::kNewer:
      errors << "tillview: the journal server " << settings.server->shown
             << " holds the tables of a newer Tillview (layout " << check.version
             << "); they are left as they are\n";
      return 1;
    case server::SchemaState::kDenied:
      errors << "tillview: this role may not make the journal's tables on "
             << settings.server->shown << ": run it as the database's owner (" << check.problem
             << ")\n";
      return 1;
    case server::SchemaState::kKeysMissing:
      errors << "tillview: the journal's tables on " << settings.server->shown
             << " lack the keys that keep each row once, on " << check.problem
             << ": put them back (as the layout makes them) before any till writes there\n";
      return 1;
    case server::SchemaState::kEncoding:
      errors << "tillview: the database of " << settings.server->shown << " is in " << check.problem
             << ", which cannot hold the journal's tables: make it afresh in UTF8 (createdb "
                "-E UTF8 -T template0 --locale C.UTF-8 ...) or LATIN1\n";
      return 1;
    case server::SchemaState::kFailed:
      break;
  }
  errors << "tillview: cannot set up the journal's tables on " << settings.server->shown << ": "
         << check.problem << '\n';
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
    case StartAction::kReport:
      return WriteReport(line, out, errors);
    case StartAction::kSetUpJournal:
      return SetUpJournal(line, out, errors);
    case StartAction::kVerifyJournal:
      return VerifyJournal(line, out, errors);
    case StartAction::kUsageError:
      errors << "tillview: " << line.problem << "\n\n" << UsageText();
      return kUsageStatus;
  }
  return kUsageStatus;
}

}  // namespace tillview
