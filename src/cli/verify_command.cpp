#include "cli/verify_command.h"

#include <ostream>

#include "cli/shop_folder.h"
#include "journal/chain_verifier.h"
#include "journal/journal_schema.h"
#include "server/journal_settings.h"
#include "server/server_chain.h"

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

// Each till's chain on the journal server: its faults, each after the till's name unless --till
// chose one, or a summary a till.
int VerifyServer(const server::ServerAddress& address, const CommandLine& line, std::ostream& out,
                 std::ostream& errors) {
  constexpr std::chrono::seconds kSilence{30};
  server::PgSession session;
  server::PgSession::ConnectFailure failure;
  if (!session.Connect(address.connection, kSilence, failure)) {
    errors << "tillview: cannot connect to the journal server " << address.shown << ": "
           << failure.words << " (--journal local verifies this till's own journal)\n";
    return 1;
  }
  std::vector<server::TillChain> chains;
  std::string problem;
  if (!server::VerifyServerChains(session, line.till.value_or(""), kSilence, chains, problem)) {
    errors << "tillview: cannot verify the journal: the journal server " << address.shown << " "
           << problem << '\n';
    return 1;
  }
  if (chains.empty()) {
    out << "The journal server " << address.shown << " holds no till's rows yet\n";
    return 0;
  }
  int status = 0;
  for (const server::TillChain& chain : chains) {
    for (const std::string& fault : chain.report.faults) {
      out << (line.till ? "" : chain.till + ": ") << fault << '\n';
    }
    status = chain.report.faults.empty() ? status : 1;
  }
  for (std::size_t i = 0; status == 0 && i < chains.size(); ++i) {
    out << "till " << chains[i].till << " on " << address.shown << ": "
        << journal::ChainSummary(chains[i].report) << '\n';
  }
  return status;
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
  if (settings.server) {
    return VerifyServer(*settings.server, line, out, errors);
  }
  return VerifyLocal(shop.folder, line, out, errors);
}

}  // namespace tillview
