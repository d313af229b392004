/*
 * Carries out each command-line action that needs no window and turns it into an exit status.
 * RunWithoutPanel switches on the parsed action and hands each one to a helper here or in the
 * report, verify and shop-check commands. The journal helpers first pick the shop folder with
 * ChooseShopFolder, then read the journal settings to learn whether a journal server is named.
 * Failures are written on `errors` behind kMessagePrefix and give status 1, usage mistakes give
 * status 2, and success gives 0.
 */
#include "cli/run_without_panel.h"

#include <filesystem>

#include "cli/output_guard.h"
#include "cli/report_command.h"
#include "cli/shop_check.h"
#include "cli/shop_folder.h"
#include "cli/verify_command.h"
#include "journal/csv_export.h"
#include "journal/journal_backup.h"
#include "journal/journal_schema.h"
#include "link/library_link.h"
#include "ports/serial_ports.h"
#include "server/journal_settings.h"
#include "server/server_reader.h"
#include "server/server_schema.h"
#include "words/message_prefix.h"
#include "words/own_words.h"

namespace tillview {
namespace {

// Returned for a mistaken command line, and for an action value the switch in RunWithoutPanel does
// not list.
constexpr int kUsageStatus = 2;

// The journal server's lines, of every till or of the one --till names.
bool ExportServerJournal(const server::ServerAddress& address, const CommandLine& line,
                         std::ostream& out, std::string& problem) {
  server::ServerJournalReader reader(address, std::chrono::seconds(30));
  if (!reader.Open(problem)) {
    // The hint is joined to the reader's reason with a space, so one message shows both why the
    // server failed and how to export the local journal instead.
    problem += " " + OwnWords("command line", "(--journal local exports this till's own journal)");
    return false;
  }
  // Checked before ChooseTill so that a mistyped till name fails with a reason instead of
  // exporting no lines; KnowsTheTill fills `problem` itself.
  if (line.till && !KnowsTheTill(reader, address, *line.till, problem)) {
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
  // A refused shop folder skips every export and falls straight to the message below, e.g. "cannot
  // export the journal: the shop folder /x does not exist", with status 1.
  if (problem.empty()) {
    const server::JournalSettings settings = server::ReadJournalSettings(shop.folder, line.journal);
    // Problems in the settings are printed but do not stop the export; whichever server, or none,
    // the settings came to is used.
    for (const std::string& said : settings.problems) {
      errors << kMessagePrefix << said << '\n';
    }
    // --receipts wins over a journal server: receipts come only from this till's journal, so with
    // a server configured the user is told, and the export goes on.
    if (line.receipts) {
      if (settings.server) {
        errors << kMessagePrefix
               << OwnWords("command line", "the receipts are those of this till's own journal")
               << '\n';
      }
      if (journal::ExportShopReceiptsCsv(shop.folder, line.from, line.to, out, problem)) {
        return 0;
      }
    } else if (settings.server) {
      if (ExportServerJournal(*settings.server, line, out, problem)) {
        return 0;
      }
    } else if (line.till) {
      problem = OwnWords("command line",
                         "--till chooses among the tills of a journal server, and this shop has "
                         "none");
    } else if (journal::ExportShopJournalCsv(shop.folder, line.from, line.to, out, problem)) {
      return 0;
    }
  }
  // Every failed path ends here with one message; `problem` holds the folder's refusal, the
  // export's reason or the --till refusal.
  errors << kMessagePrefix
         << FillIn(OwnWords("command line", "cannot export the journal: %1"), {problem}) << '\n';
  return 1;
}

// Makes the journal's tables on the shop's journal server, or brings them up to date, as the role
// the connection names (the database's owner, once).
int SetUpJournal(const CommandLine& line, std::ostream& out, std::ostream& errors) {
  const ShopFolderChoice shop = ChooseShopFolder(line);
  const server::JournalSettings settings = server::ReadJournalSettings(shop.folder, line.journal);
  for (const std::string& said : settings.problems) {
    errors << kMessagePrefix << said << '\n';
  }
  // With no server from the shop's settings file or --journal there is nothing to connect to; the
  // message names the settings file to edit.
  if (!settings.server) {
    errors << kMessagePrefix
           << FillIn(OwnWords("command line",
                              "no journal server to set up: give --journal, or \"journal = ...\" "
                              "in %1"),
                     {server::kShopSettingsFile})
           << '\n';
    return 1;
  }
  // The same thirty-second limit is passed to the connection, the clock call and the schema work.
  constexpr std::chrono::seconds kSilence{30};
  server::PgSession session;
  server::PgSession::ConnectFailure failure;
  if (!session.Connect(settings.server->connection, kSilence, failure)) {
    errors << kMessagePrefix
           << FillIn(OwnWords("command line", "cannot connect to the journal server %1: %2"),
                     {settings.server->shown, failure.words})
           << '\n';
    return 1;
  }
  server::KeepThisTillsTime(session, kSilence);
  const server::SchemaCheck check = server::MakeSchemaReady(session, kSilence);
  // Built once for the error cases; the ready case writes its own capitalised sentence on `out`
  // instead.
  const std::string words = FillIn(OwnWords("command line", "the journal server %1 %2"),
                                   {settings.server->shown, server::SchemaWords(check)});
  switch (check.state) {
    case server::SchemaState::kReady:
      out << FillIn(OwnWords("command line", "The journal server %1 %2."),
                    {settings.server->shown, server::SchemaWords(check)})
          << '\n';
      return 0;
    case server::SchemaState::kNewer:
    case server::SchemaState::kKeysMissing:
    case server::SchemaState::kEncoding:
      errors << kMessagePrefix << words << '\n';
      return 1;
    // Denied and failed break out of the switch, so that the server's own detail is added in
    // parentheses after the words.
    case server::SchemaState::kDenied:
    case server::SchemaState::kFailed:
      break;
  }
  errors << kMessagePrefix << words << " (" << check.problem << ")\n";
  return 1;
}

// A consistent copy of the shop's own journal, taken while a panel may be writing to it.
int BackUpShopJournal(const CommandLine& line, std::ostream& errors) {
  const ShopFolderChoice shop = ChooseShopFolder(line);
  std::string problem = shop.problem;
  // Each step runs only while `problem` is still empty, so the first refusal is the one printed
  // and the later steps are skipped.
  if (problem.empty()) {
    problem = WhyNotWriteOver(line.backupFile, shop.folder);
  }
  if (problem.empty()) {
    problem = journal::BackUpJournal(shop.folder / journal::kJournalFileName, line.backupFile);
  }
  if (problem.empty()) {
    return 0;
  }
  errors << kMessagePrefix << problem << '\n';
  return 1;
}

void ShowVersion(std::ostream& out) {
  out << "tillview " << TILLVIEW_VERSION << '\n';
  // An empty path means the library was not found, and it is shown in words instead of as a blank.
  const std::filesystem::path library = FindRegisterLibrary();
  out << FillIn(OwnWords("command line", "register-interface library: %1"),
                {library.empty() ? OwnWords("command line", "not found") : library.string()})
      << '\n';
}

}  // namespace

std::optional<int> RunWithoutPanel(const CommandLine& line, std::ostream& out, std::ostream& errors,
                                   const ToolkitHelpers& toolkit) {
  switch (line.action) {
    // No status: the caller is to go on and start the panel.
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
      // toolkit.reportPdf may be empty, since the default ToolkitHelpers leaves it so; WriteReport
      // receives it as it is.
      return WriteReport(line, out, errors, toolkit.reportPdf);
    case StartAction::kSetUpJournal:
      return SetUpJournal(line, out, errors);
    case StartAction::kVerifyJournal:
      return VerifyJournal(line, out, errors);
    case StartAction::kCheckShop:
      return CheckShop(line, out, errors, toolkit.pictureCheck);
    case StartAction::kBackUpJournal:
      return BackUpShopJournal(line, errors);
    case StartAction::kUsageError:
      // The parser's reason, a blank line, then the full usage, all on `errors`.
      errors << kMessagePrefix << line.problem << "\n\n" << UsageText();
      return kUsageStatus;
  }
  return kUsageStatus;
}

}  // namespace tillview
