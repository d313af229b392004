#include "server/server_keys.h"

namespace tillview::server {
namespace {

// The tables and the columns of the key each must have, as a primary key or a unique constraint,
// in this order; a key that is not yet enforced (deferred) does not count.
constexpr const char* kMissingKeys = R"sql(
SELECT string_agg(format('tillview.%s (%s)', wanted.name, wanted.columns), ', '
                  ORDER BY wanted.place)
FROM (VALUES (1, 'till', 'name'), (2, 'line', 'till, seq'), (3, 'traffic', 'till, seq'),
             (4, 'receipt_figures', 'till, number, last_seq'))
       AS wanted (place, name, columns)
WHERE NOT EXISTS (
  SELECT FROM pg_catalog.pg_constraint AS kept
  WHERE kept.conrelid = to_regclass('tillview.' || wanted.name)
    AND kept.contype IN ('p', 'u') AND NOT kept.condeferred
    AND (SELECT string_agg(attribute.attname, ', ' ORDER BY key.place)
         FROM unnest(kept.conkey) WITH ORDINALITY AS key (number, place)
         JOIN pg_catalog.pg_attribute AS attribute
           ON attribute.attrelid = kept.conrelid AND attribute.attnum = key.number)
        = wanted.columns)
)sql";

}  // namespace

std::optional<std::string> MissingKeys(PgSession& session, PgSession::Duration silence,
                                       std::string& problem) {
  const PgResult missing = session.Run(kMissingKeys, silence);
  if (!missing.Ok()) {
    problem = missing.Problem();
    return std::nullopt;
  }
  return missing.Rows() > 0 ? missing.Text(0, 0) : std::string();
}

}  // namespace tillview::server
