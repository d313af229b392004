/*
 * Runs --verify-journal. VerifyJournal chooses the shop folder, reads its journal settings and
 * prints any problems they raise, then hands over to VerifyServer when the settings name a journal
 * server, or to VerifyLocal for this till's own journal file. Both write one line per fault and
 * return 1, or write a summary and return 0. A failure to read, connect or verify goes on `errors`
 * after kMessagePrefix and also returns 1.
 */
#include "cli/verify_command.h"

#include <ostream>

#include "cli/shop_folder.h"
#include "journal/chain_verifier.h"
#include "journal/journal_schema.h"
#include "server/journal_settings.h"
#include "server/server_chain.h"
#include "words/message_prefix.h"
#include "words/own_words.h"

namespace tillview {
namespace {

// Gives every failure path (shop choice, local file, server) the same "cannot verify the journal"
// wording.
std::string CannotVerify(const std::string& problem) {
  return FillIn(OwnWords("command line", "cannot verify the journal: %1"), {problem});
}

// The faults, one a line, or the summary; 1 when there were faults.
int Tell(const std::string& journal, const journal::ChainReport& report, std::ostream& out) {
  for (const std::string& fault : report.faults) {
    out << fault << '\n';
  }
  // The fault lines are already written, so a faulty journal's output is those lines alone, with
  // no summary after them.
  if (!report.faults.empty()) {
    return 1;
  }
  out << journal << ": " << journal::ChainSummary(report) << '\n';
  return 0;
}

int VerifyLocal(const std::filesystem::path& shop, const server::JournalSettings& settings,
                const CommandLine& line, std::ostream& out, std::ostream& errors) {
  // The local file holds this till's chain only, so a till to choose among makes no sense here and
  // is refused before anything is read.
  if (line.till) {
    errors << kMessagePrefix
           << OwnWords("command line",
                       "--till chooses among the tills of a journal server, and this shop has "
                       "none")
           << '\n';
    return 1;
  }
  const std::filesystem::path file = shop / journal::kJournalFileName;
  journal::ChainReport report;
  std::string problem;
  // VerifyJournalFile fills either `report` or `problem`. The settings' backup folder goes along
  // with the file.
  if (!journal::VerifyJournalFile(file, report, problem, settings.backupFolder)) {
    errors << kMessagePrefix << CannotVerify(problem) << '\n';
    return 1;
  }
  return Tell(file.string(), report, out);
}

// Each till's chain on the journal server: its faults, each after the till's name unless --till
// chose one, or a summary a till.
int VerifyServer(const std::filesystem::path& shop, const server::JournalSettings& settings,
                 const CommandLine& line, std::ostream& out, std::ostream& errors) {
  const server::ServerAddress& address = *settings.server;
  // The same 30 s bound covers the connection and the verification queries.
  constexpr std::chrono::seconds kSilence{30};
  server::PgSession session;
  server::PgSession::ConnectFailure failure;
  // The message points to --journal local, which still verifies this till's own journal when the
  // server cannot be reached.
  if (!session.Connect(address.connection, kSilence, failure)) {
    errors << kMessagePrefix
           << FillIn(OwnWords("command line",
                              "cannot connect to the journal server %1: %2 (--journal local "
                              "verifies this till's own journal)"),
                     {address.shown, failure.words})
           << '\n';
    return 1;
  }
  std::vector<server::TillChain> chains;
  std::string problem;
  // This till's own journal says how far the server has its rows.
  const std::optional<server::ForwardedMark> own =
      server::ReadForwardedMark(shop / journal::kJournalFileName, address.place, settings.till);
  // Without --till the name passed is empty, which the command's documentation gives as every
  // till's rows.
  if (!server::VerifyServerChains(session, line.till.value_or(""), kSilence, chains, problem,
                                  own)) {
    errors << kMessagePrefix
           << CannotVerify(FillIn(OwnWords("journal server", "the journal server %1 %2"),
                                  {address.shown, problem}))
           << '\n';
    return 1;
  }
  // A server without rows is not a fault: a note and status 0.
  if (chains.empty()) {
    out << FillIn(OwnWords("command line", "The journal server %1 holds no till's rows yet"),
                  {address.shown})
        << '\n';
    return 0;
  }
  int status = 0;
  for (const server::TillChain& chain : chains) {
    for (const std::string& fault : chain.report.faults) {
      // With --till there is only one till, so its name is left off the fault lines.
      out << (line.till ? "" : chain.till + ": ") << fault << '\n';
    }
    // Once any chain has faults the status stays 1.
    status = chain.report.faults.empty() ? status : 1;
  }
  // Summaries appear only when every chain is clean. For example, with three tills and one faulty,
  // its fault lines are written, no summaries follow, and the result is 1.
  for (std::size_t i = 0; status == 0 && i < chains.size(); ++i) {
    out << FillIn(OwnWords("command line", "till %1 on %2: %3"),
                  {chains[i].till, address.shown, journal::ChainSummary(chains[i].report)})
        << '\n';
  }
  return status;
}

}  // namespace

int VerifyJournal(const CommandLine& line, std::ostream& out, std::ostream& errors) {
  const ShopFolderChoice shop = ChooseShopFolder(line);
  if (!shop.problem.empty()) {
    errors << kMessagePrefix << CannotVerify(shop.problem) << '\n';
    return 1;
  }
  // Settings problems are reported but do not stop the verification.
  const server::JournalSettings settings = server::ReadJournalSettings(shop.folder, line.journal);
  for (const std::string& said : settings.problems) {
    errors << kMessagePrefix << said << '\n';
  }
  if (settings.server) {
    return VerifyServer(shop.folder, settings, line, out, errors);
  }
  return VerifyLocal(shop.folder, settings, line, out, errors);
}

}  // namespace tillview
