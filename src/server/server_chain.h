#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "journal/chain_verifier.h"
#include "journal/head_mark.h"
#include "server/pg_session.h"

namespace tillview::server {

// The chain of one till's rows on the journal server, walked.
struct TillChain {
  std::string till;
  journal::ChainReport report;
};

// A till's own mark of how far the server has its rows: the last row the till's journal records
// as forwarded there, with the hash the till's journal keeps for it.
struct ForwardedMark {
  std::string till;
  journal::HeadMark head;
  std::string where;  // the till's journal, for the words
};

// The mark the journal `journalFile` keeps of the server `place` (server_address.h), read-only;
// none when it has forwarded nothing there or cannot be read.
std::optional<ForwardedMark> ReadForwardedMark(const std::filesystem::path& journalFile,
                                               const std::string& place, const std::string& till);

// Walks the chain of every till's rows on the server, or of `till` alone (when not empty), from
// the hashes and contents the server keeps: a row changed or deleted there, by the server's owner
// or anyone else, is found as in a till's own journal. Each till's last row is compared with the
// server's figures of it, and the till of `own` with its own mark: rows taken from the end are
// missing, and a till whose rows are gone while its figures stay says so. False, with `problem`,
// when the server cannot be read or holds no such till.
bool VerifyServerChains(PgSession& session, const std::string& till, PgSession::Duration silence,
                        std::vector<TillChain>& chains, std::string& problem,
                        const std::optional<ForwardedMark>& own = std::nullopt);

}  // namespace tillview::server
