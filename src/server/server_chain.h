#pragma once

#include <string>
#include <vector>

#include "journal/chain_verifier.h"
#include "server/pg_session.h"

namespace tillview::server {

// The chain of one till's rows on the journal server, walked.
struct TillChain {
  std::string till;
  journal::ChainReport report;
};

// Walks the chain of every till's rows on the server, or of `till` alone (when not empty), from
// the hashes and contents the server keeps: a row changed or deleted there, by the server's owner
// or anyone else, is found as in a till's own journal. False, with `problem`, when the server
// cannot be read or holds no such till.
bool VerifyServerChains(PgSession& session, const std::string& till, PgSession::Duration silence,
                        std::vector<TillChain>& chains, std::string& problem);

}  // namespace tillview::server
