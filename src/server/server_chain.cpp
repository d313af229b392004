#include "server/server_chain.h"

#include "journal/journal_schema.h"
#include "server/server_schema.h"
#include "words/own_words.h"

namespace tillview::server {
namespace {

// A till's lines and traffic in the order of their numbers, a line before an item of traffic
// under the same number; the traffic's direction stands in the column of a line's amount use.
const std::string kRowsOfTheTill =
    "SELECT 0 AS kind, " + journal::LineColumnList("(extract(epoch FROM at) * 1000)::bigint") +
    ", " + std::string(journal::kChainColumns) + R"sql(
  FROM tillview.line WHERE till = $1
UNION ALL
SELECT 1, seq, (extract(epoch FROM at) * 1000)::bigint, NULL, text, NULL, NULL, direction, NULL,
       NULL, NULL, NULL, NULL, prev_hash, hash
  FROM tillview.traffic WHERE till = $1
ORDER BY seq, kind
)sql";

// The words after the server's name when it did not answer as asked.
std::string CannotBeRead(const PgResult& result) {
  return FillIn(OwnWords("journal server", "cannot be read: %1"), {result.Problem()});
}

journal::ChainLink LinkOfRow(const PgResult& row) {
  journal::ChainLink link;
  link.sequence = row.Int(0, 1);
  link.previous = journal::ChainHashFrom(row.Bytes(0, 13));
  link.hash = journal::ChainHashFrom(row.Bytes(0, 14));
  if (!link.previous) {
    return link;
  }
  if (row.Int(0, 0) == 0) {
    journal::LineRow line;
    line.sequence = link.sequence;
    line.at = row.Int(0, 2);
    const std::string type = row.Bytes(0, 3);
    line.typeLetter = type.empty() ? ' ' : type[0];
    line.text = row.Bytes(0, 4);
    line.receipt = row.OptionalInt(0, 5);
    line.use = row.IsNull(0, 7) ? AmountUse::kNone : journal::UseNamed(row.Text(0, 7));
    line.amount = row.Int(0, 6);
    line.department = row.OptionalInt(0, 8);
    line.saleTotal = row.Int(0, 9);
    line.operation = journal::OperationNamed(row.Text(0, 10));
    line.payment = journal::PaymentNamed(row.Text(0, 11));
    line.demonstration = row.Text(0, 12) == "t";
    link.recomputed = journal::ChainHashOf(*link.previous, line);
  } else {
    const journal::TrafficRow traffic{link.sequence,
                                      row.Int(0, 2),
                                      row.Text(0, 7) == journal::kDirectionIn,
                                      row.Bytes(0, 4),
                                      {},
                                      {}};
    link.recomputed = journal::ChainHashOf(*link.previous, traffic);
  }
  return link;
}

}  // namespace

bool VerifyServerChains(PgSession& session, const std::string& till, PgSession::Duration silence,
                        std::vector<TillChain>& chains, std::string& problem) {
  const PgResult layout = session.Run("SELECT version FROM tillview.schema_version", silence);
  const int version = layout.Ok() && layout.Rows() > 0 ? static_cast<int>(layout.Int(0, 0)) : 0;
  if (version != kServerSchemaVersion) {
    problem = !layout.Ok() ? CannotBeRead(layout)
              : version > kServerSchemaVersion
                  ? OwnWords("journal server", "holds the tables of a newer Tillview")
                  : OwnWords("journal server",
                             "holds no journal with a chain (run --journal-setup to bring it up "
                             "to date)");
    return false;
  }
  const PgResult tills =
      session.Run("SELECT name FROM tillview.till WHERE $1 = '' OR name = $1 ORDER BY name",
                  PgParams().Text(till), silence);
  if (!tills.Ok()) {
    problem = CannotBeRead(tills);
    return false;
  }
  if (!till.empty() && tills.Rows() == 0) {
    problem = FillIn(OwnWords("journal server", "holds no till named \"%1\""), {till});
    return false;
  }
  chains.clear();
  for (int index = 0; index < tills.Rows(); ++index) {
    const std::string name = tills.Text(index, 0);
    // The receipts' figures name the last line of each receipt: the last of them must be there.
    const PgResult named =
        session.Run("SELECT max(last_seq) FROM tillview.receipt_figures WHERE till = $1",
                    PgParams().Text(name), silence);
    if (!named.Ok()) {
      problem = CannotBeRead(named);
      return false;
    }
    journal::ChainRecord record;
    record.headSequence = named.OptionalInt(0, 0);
    journal::ChainWalk walk(record);
    const PgResult read =
        session.RunEachRow(kRowsOfTheTill, PgParams().Text(name), silence,
                           [&](const PgResult& row) { walk.Take(LinkOfRow(row)); });
    if (!read.Ok()) {
      problem = CannotBeRead(read);
      return false;
    }
    chains.push_back({name, walk.Finish()});
  }
  return true;
}

}  // namespace tillview::server
