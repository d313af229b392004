#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include "cli/command_line.h"
#include "journal/period_report.h"
#include "readers/shop_money.h"
#include "server/server_reader.h"

namespace tillview {

// Writes a report to a file as PDF, headed by the shop's name, in its money, saying of which
// tills it is ("All tills", "Till front desk"; empty for this till's own journal). The window's
// toolkit draws PDF, and the command line is below the window: the program hands its writer in.
// False, with why, when the file cannot be written.
using ReportPdfWriter = std::function<bool(
    const journal::PeriodReport& report, const ShopMoney& shop, const std::string& tills,
    const std::filesystem::path& file, std::string& problem)>;

// Whether the journal server knows the till `till`; why not, when it does not (or when the
// server could not say). Asked before a report or an export of one till, so that a name typed
// wrong is not taken for a till with nothing to show.
bool KnowsTheTill(server::ServerJournalReader& reader, const server::ServerAddress& address,
                  const std::string& till, std::string& problem);

// --report: the report of the shop folder's journal over the days the command line chooses
// (today when it chooses none), as text or CSV on `out` or in the --output file, or as PDF in the
// --output file through `pdf`. 0 when it is written; 1, with the reason on `errors`, when the
// journal cannot be read or the file written.
int WriteReport(const CommandLine& line, std::ostream& out, std::ostream& errors,
                const ReportPdfWriter& pdf);

}  // namespace tillview
