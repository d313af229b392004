#include "server/server_layouts.h"

#include <array>
#include <cstddef>

#include "server/server_schema.h"

namespace tillview::server {
namespace {

// Layout 1. The same tables as each till's own journal, with the till they came from, and the
// tills' names. Texts and type letters are the register's bytes (code page 1252), kept as bytea.
// A receipt's figures grow with its lines: each forwarding adds them as they stand, keyed by the
// till's last row then, and the view "receipt" gives each receipt's latest, so that a till's role
// needs only to insert and read, never to change a row. fold1252 makes capitals of the page's
// small letters, for searches without regard to case (a text holding a zero byte cannot be
// searched).
constexpr const char* kLayout1 = R"sql(
CREATE TABLE tillview.till (
  name       text PRIMARY KEY,
  first_seen timestamptz NOT NULL DEFAULT now()
);
CREATE TABLE tillview.receipt_figures (
  till       text NOT NULL REFERENCES tillview.till (name),
  number     bigint NOT NULL,
  started_at timestamptz NOT NULL,
  ended_at   timestamptz NOT NULL,
  total      bigint NOT NULL,
  tendered   bigint NOT NULL,
  change     bigint NOT NULL,
  last_seq   bigint NOT NULL,
  PRIMARY KEY (till, number, last_seq)
);
CREATE VIEW tillview.receipt AS
  SELECT till, number, started_at, ended_at, total, tendered, change, last_seq
  FROM tillview.receipt_figures AS figures
  WHERE NOT EXISTS (SELECT FROM tillview.receipt_figures AS later
                    WHERE later.till = figures.till AND later.number = figures.number
                      AND later.last_seq > figures.last_seq);
CREATE TABLE tillview.line (
  till       text NOT NULL REFERENCES tillview.till (name),
  seq        bigint NOT NULL,
  at         timestamptz NOT NULL,
  type       bytea NOT NULL,
  text       bytea NOT NULL,
  receipt    bigint,
  amount     bigint,
  amount_use text CHECK (amount_use IN ('sale', 'tender')),
  department integer,
  sale_total bigint NOT NULL,
  PRIMARY KEY (till, seq)
);
CREATE TABLE tillview.traffic (
  till       text NOT NULL REFERENCES tillview.till (name),
  seq        bigint NOT NULL,
  at         timestamptz NOT NULL,
  direction  text NOT NULL CHECK (direction IN ('in', 'out')),
  text       bytea NOT NULL,
  PRIMARY KEY (till, seq)
);
CREATE INDEX line_at ON tillview.line (at);
CREATE INDEX line_receipt ON tillview.line (till, receipt);
CREATE INDEX receipt_figures_started_at ON tillview.receipt_figures (started_at);
CREATE INDEX traffic_at ON tillview.traffic (at);
CREATE FUNCTION tillview.fold1252(bytes bytea) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT CASE WHEN position('\x00'::bytea IN bytes) > 0 THEN ''
      ELSE translate(convert_from(bytes, 'LATIN1'),
        U&'abcdefghijklmnopqrstuvwxyz\00E0\00E1\00E2\00E3\00E4\00E5\00E6\00E7\00E8\00E9\00EA\00EB\00EC\00ED\00EE\00EF\00F0\00F1\00F2\00F3\00F4\00F5\00F6\00F8\00F9\00FA\00FB\00FC\00FD\00FE\009A\009C\009E\00FF',
        U&'ABCDEFGHIJKLMNOPQRSTUVWXYZ\00C0\00C1\00C2\00C3\00C4\00C5\00C6\00C7\00C8\00C9\00CA\00CB\00CC\00CD\00CE\00CF\00D0\00D1\00D2\00D3\00D4\00D5\00D6\00D8\00D9\00DA\00DB\00DC\00DD\00DE\008A\008C\008E\009F')
      END
  $$;
)sql";

// Layout 2. Each till writes only its own rows and reads every till's: the owner maps each till's
// login role to the till's name in tillview.till_role, and row-level security lets a role insert
// only rows of the till mapped to it (its lines, traffic and receipt figures alike). Any role that
// may connect may read the journal and insert (the policies decide under which name); no role but
// the owner may change, delete or empty a table, whatever it was granted. Indexes serve a till's
// days and periods, and, with pg_trgm where the server has it, the search without regard to case.
constexpr const char* kLayout2 = R"sql(
CREATE TABLE tillview.till_role (
  role name PRIMARY KEY,
  till text NOT NULL
);
GRANT USAGE ON SCHEMA tillview TO PUBLIC;
GRANT SELECT ON ALL TABLES IN SCHEMA tillview TO PUBLIC;
GRANT INSERT ON tillview.till, tillview.line, tillview.traffic, tillview.receipt_figures
  TO PUBLIC;
CREATE FUNCTION tillview.is_own_till(till_name text) RETURNS boolean
  LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT EXISTS (SELECT FROM tillview.till_role AS mapped
                   WHERE mapped.role = current_user AND mapped.till = till_name)
  $$;
CREATE FUNCTION tillview.refuse_change() RETURNS trigger LANGUAGE plpgsql AS $$
  BEGIN
    IF NOT pg_has_role(current_user, (SELECT relowner FROM pg_catalog.pg_class
                                      WHERE oid = TG_RELID), 'MEMBER') THEN
      RAISE EXCEPTION 'the journal keeps its rows as written: % of %.% is for its owner alone',
        TG_OP, TG_TABLE_SCHEMA, TG_TABLE_NAME USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN NULL;
  END
$$;
DO $$
  DECLARE
    kept record;
  BEGIN
    FOR kept IN SELECT * FROM (VALUES ('till', 'name'), ('line', 'till'), ('traffic', 'till'),
                                      ('receipt_figures', 'till')) AS tables (name, till) LOOP
      EXECUTE format('ALTER TABLE tillview.%I ENABLE ROW LEVEL SECURITY', kept.name);
      EXECUTE format('CREATE POLICY every_till_reads ON tillview.%I FOR SELECT USING (true)',
                     kept.name);
      EXECUTE format('CREATE POLICY own_till_writes ON tillview.%I FOR INSERT '
                     'WITH CHECK (tillview.is_own_till(%I))', kept.name, kept.till);
      EXECUTE format('CREATE TRIGGER kept_as_written BEFORE UPDATE OR DELETE OR TRUNCATE '
                     'ON tillview.%I FOR EACH STATEMENT EXECUTE FUNCTION tillview.refuse_change()',
                     kept.name);
    END LOOP;
  END
$$;
CREATE INDEX line_till_at ON tillview.line (till, at);
CREATE INDEX line_amount ON tillview.line (amount);
CREATE INDEX traffic_till_at ON tillview.traffic (till, at);
CREATE INDEX receipt_figures_till_started_at ON tillview.receipt_figures (till, started_at);
DO $$
  BEGIN
    IF NOT EXISTS (SELECT FROM pg_extension WHERE extname = 'pg_trgm')
       AND EXISTS (SELECT FROM pg_available_extensions WHERE name = 'pg_trgm') THEN
      BEGIN
        CREATE EXTENSION pg_trgm SCHEMA tillview;
      EXCEPTION WHEN insufficient_privilege THEN
        RAISE NOTICE 'pg_trgm could not be made here: searches read every line';
      END;
    END IF;
    IF EXISTS (SELECT FROM pg_extension WHERE extname = 'pg_trgm') THEN
      EXECUTE format('CREATE INDEX line_text_folded ON tillview.line '
                     'USING gin (tillview.fold1252(text) %I.gin_trgm_ops)',
                     (SELECT nspname FROM pg_namespace JOIN pg_extension
                        ON extnamespace = pg_namespace.oid WHERE extname = 'pg_trgm'));
    END IF;
  END
$$;
)sql";

// Layout 3. What each line was printed for and how a sale was paid, as a till's own journal
// keeps them since its version 2, so that a report of the server's tills tells paid sales from
// open ones and the payment kinds apart, and leaves the demonstration's sales out. Rows forwarded
// before are read as the till's own journal reads its older rows: a receipt is paid when its
// change was shown or a tender left nothing due; a line's operation is what its amount tells.
constexpr const char* kLayout3 = R"sql(
ALTER TABLE tillview.line ADD COLUMN operation text
  CHECK (operation IN ('item', 'adjustment', 'correction', 'payment'));
ALTER TABLE tillview.line ADD COLUMN payment text CHECK (payment IN ('cash', 'check', 'other'));
ALTER TABLE tillview.line ADD COLUMN demonstration boolean NOT NULL DEFAULT false;
ALTER TABLE tillview.receipt_figures ADD COLUMN paid boolean NOT NULL DEFAULT false;
ALTER TABLE tillview.receipt_figures ADD COLUMN demonstration boolean NOT NULL DEFAULT false;
CREATE OR REPLACE VIEW tillview.receipt AS
  SELECT till, number, started_at, ended_at, total, tendered, change, last_seq, paid,
         demonstration
  FROM tillview.receipt_figures AS figures
  WHERE NOT EXISTS (SELECT FROM tillview.receipt_figures AS later
                    WHERE later.till = figures.till AND later.number = figures.number
                      AND later.last_seq > figures.last_seq);
UPDATE tillview.line SET operation = CASE
  WHEN amount_use = 'tender' THEN 'payment'
  WHEN amount_use = 'sale' AND department IS NOT NULL THEN 'item'
  WHEN amount_use = 'sale' THEN 'adjustment' END
  WHERE amount_use IS NOT NULL;
UPDATE tillview.receipt_figures AS figures SET paid = true
  WHERE figures.change > 0 OR EXISTS (SELECT FROM tillview.line
    WHERE line.till = figures.till AND line.receipt = figures.number
      AND line.amount_use = 'tender' AND line.sale_total <= 0);
)sql";

// Layout 4. The chain of each till's journal (journal_chain.h): every line and item of traffic
// keeps the hashes it was sent with (a line's hash covers its operation, payment and
// demonstration mark of layout 3 too), so that the server's copy can be verified on its own and
// a till's journal changed afterwards no longer matches it. A row whose chain does not follow the
// till's row before it is refused at the commit (the rows of a batch come in two statements, lines
// and traffic, so the check waits for both). A chain begins at a row that follows all zeros: the
// till's first row, or its first after its journal was begun afresh; a till's rows from before its
// chain (an older program's journal) come without hashes, and only before its first hashed row. A
// receipt's figures stay derived from its lines: figures whose last row is not a line of the
// receipt, or whose total and tendered are not the sums of its lines up to that row, are refused
// too. Once the register has shown the change, what was tendered is the total and the change, as
// the till reads it, whatever its tender lines said (a register that prints its change first
// leaves its tender line unread).
constexpr const char* kLayout4 = R"sql(
ALTER TABLE tillview.line
  ADD COLUMN prev_hash bytea CHECK (octet_length(prev_hash) = 32),
  ADD COLUMN hash bytea CHECK (octet_length(hash) = 32);
ALTER TABLE tillview.traffic
  ADD COLUMN prev_hash bytea CHECK (octet_length(prev_hash) = 32),
  ADD COLUMN hash bytea CHECK (octet_length(hash) = 32);
CREATE FUNCTION tillview.chain_follows() RETURNS trigger LANGUAGE plpgsql AS $$
  DECLARE
    before bytea;
  BEGIN
    IF NEW.hash IS NULL OR NEW.prev_hash IS NULL THEN
      IF EXISTS (SELECT FROM tillview.line WHERE till = NEW.till AND seq < NEW.seq
                   AND hash IS NOT NULL)
         OR EXISTS (SELECT FROM tillview.traffic WHERE till = NEW.till AND seq < NEW.seq
                      AND hash IS NOT NULL) THEN
        RAISE EXCEPTION 'the chain of till "%" does not follow at seq %: the row has no hash, '
          'and the till''s chain began before it', NEW.till, NEW.seq USING ERRCODE = 'TVC01';
      END IF;
      RETURN NULL;
    END IF;
    IF NEW.prev_hash = decode(repeat('00', 32), 'hex') THEN
      RETURN NULL;
    END IF;
    SELECT hash INTO before FROM (
      SELECT hash FROM tillview.line WHERE till = NEW.till AND seq = NEW.seq - 1
      UNION ALL
      SELECT hash FROM tillview.traffic WHERE till = NEW.till AND seq = NEW.seq - 1) AS previous
    WHERE hash = NEW.prev_hash;
    IF before IS NULL THEN
      RAISE EXCEPTION 'the chain of till "%" does not follow at seq %: the row before it on the '
        'server is not the one it was chained to', NEW.till, NEW.seq USING ERRCODE = 'TVC01';
    END IF;
    RETURN NULL;
  END
$$;
CREATE CONSTRAINT TRIGGER chain_follows AFTER INSERT ON tillview.line
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION tillview.chain_follows();
CREATE CONSTRAINT TRIGGER chain_follows AFTER INSERT ON tillview.traffic
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION tillview.chain_follows();
CREATE FUNCTION tillview.figures_follow_lines() RETURNS trigger LANGUAGE plpgsql AS $$
  DECLARE
    sold bigint;
    tendered bigint;
  BEGIN
    SELECT coalesce(sum(amount) FILTER (WHERE amount_use = 'sale'), 0),
           coalesce(sum(amount) FILTER (WHERE amount_use = 'tender'), 0)
      INTO sold, tendered
      FROM tillview.line
      WHERE till = NEW.till AND receipt = NEW.number AND seq <= NEW.last_seq;
    IF NOT EXISTS (SELECT FROM tillview.line WHERE till = NEW.till AND seq = NEW.last_seq
                     AND receipt = NEW.number)
       OR NEW.total <> sold OR (NEW.change = 0 AND NEW.tendered <> tendered) THEN
      RAISE EXCEPTION 'the figures of receipt % of till "%" up to seq % are not those of its '
        'lines', NEW.number, NEW.till, NEW.last_seq USING ERRCODE = 'TVC02';
    END IF;
    RETURN NULL;
  END
$$;
CREATE CONSTRAINT TRIGGER figures_follow_lines AFTER INSERT ON tillview.receipt_figures
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION tillview.figures_follow_lines();
)sql";

// Layout 5. The figures of each till's sales kept day by day as its receipts arrive, as each
// till's own journal keeps them (day_figures.h), and the receipts' own figures beside them, so
// that a report of a year of many tills adds up some rows a day instead of reading every line and
// receipt. The server works them out of the lines it holds, in the time zone of the till that
// sent them (its session's TimeZone): each receipt's figures as they stand now are added, and
// those of its figures before them taken away, so that a day holds each receipt once, as it last
// stood. A day's bounds are kept with it; a day counted under two sets of bounds is marked
// (starts at -infinity), and a report of it reads the lines. Tills only read these tables: the
// server writes them, in a trigger that runs as the tables' owner.
// The kinds are those of journal::FigureKind.
constexpr const char* kLayout5 = R"sql(
CREATE TABLE tillview.day_figure (
  till     text NOT NULL,
  sale_day date NOT NULL,
  line_day date NOT NULL,
  kind     smallint NOT NULL,
  key      bigint NOT NULL,
  count    bigint NOT NULL,
  amount   bigint NOT NULL,
  started_at timestamptz,  -- of a sale left open (kind 13), for the list of them
  PRIMARY KEY (till, sale_day, line_day, kind, key)
);
CREATE INDEX day_figure_sale_day ON tillview.day_figure (sale_day);
CREATE TABLE tillview.figure_day (
  till   text NOT NULL,
  day    date NOT NULL,
  starts timestamptz NOT NULL,
  ends   timestamptz NOT NULL,
  PRIMARY KEY (till, day)
);
GRANT SELECT ON tillview.day_figure, tillview.figure_day TO PUBLIC;
-- The amount printed at the end of a line ("CASH      10.000": 10000), as the till reads it; 0
-- when its last word is no amount.
CREATE FUNCTION tillview.printed_amount(bytes bytea) RETURNS bigint
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT CASE WHEN word ~ '^-?[0-9.,]*$' AND length(digits) BETWEEN 1 AND 18
             THEN CASE WHEN word LIKE '-%' THEN -1 ELSE 1 END * digits::bigint
             ELSE 0 END
    FROM (SELECT word, regexp_replace(word, '[^0-9]', '', 'g') AS digits
          FROM (SELECT substring(rtrim(encode(bytes, 'escape'), ' ') FROM '[^ ]*$') AS word)
            AS last_word) AS read
  $$;
-- The figures of receipts of one till as they stood at their figures' rows (numbers[i] at
-- last_seqs[i]), each counted signs[i] times (1 or -1); not summed.
CREATE FUNCTION tillview.figures_of_sales(sale_till text, numbers bigint[], last_seqs bigint[],
                                          signs integer[])
  RETURNS TABLE (sale_day date, line_day date, kind smallint, key bigint, count bigint,
                 amount bigint)
  LANGUAGE sql STABLE AS $$
    WITH sale AS (
      SELECT figures.number, figures.last_seq, given.sign, figures.total, figures.change,
             figures.paid AND NOT figures.demonstration AS counted, figures.paid,
             figures.demonstration,
             figures.started_at AT TIME ZONE current_setting('TimeZone') AS started,
             (figures.started_at AT TIME ZONE current_setting('TimeZone'))::date AS day
      FROM unnest(numbers, last_seqs, signs) AS given (number, last_seq, sign)
      JOIN tillview.receipt_figures AS figures
        ON figures.till = sale_till AND figures.number = given.number
       AND figures.last_seq = given.last_seq),
    sale_line AS (
      SELECT sale.day AS sale_day,
             (line.at AT TIME ZONE current_setting('TimeZone'))::date AS line_day, sale.sign,
             line.amount, line.department,
             CASE WHEN line.operation IN ('adjustment', 'correction') THEN line.operation
                  WHEN line.department IS NOT NULL THEN 'item'
                  ELSE 'adjustment' END AS counted_as
      FROM sale
      JOIN tillview.line ON line.till = sale_till AND line.receipt = sale.number
                        AND line.seq <= sale.last_seq
      WHERE sale.counted AND line.amount_use = 'sale'),
    -- Each sale's tender lines looked up by its receipt, as its lines are: a join of every sale
    -- with every tender line would grow with their product when a whole server is counted.
    payments AS (
      SELECT sale.number, sale.sign, sale.day, sale.total, tenders.check_amount,
             tenders.other_amount, tenders.of_its_day
      FROM sale CROSS JOIN LATERAL (
        SELECT coalesce(sum(printed) FILTER (WHERE payment = 'check'), 0) AS check_amount,
               coalesce(sum(printed) FILTER (WHERE payment = 'other'), 0) AS other_amount,
               coalesce(bool_and(line_day = sale.day), true) AS of_its_day
        FROM (SELECT line.payment, tillview.printed_amount(line.text) AS printed,
                     (line.at AT TIME ZONE current_setting('TimeZone'))::date AS line_day
              FROM tillview.line
              WHERE line.till = sale_till AND line.receipt = sale.number
                AND line.seq <= sale.last_seq AND line.type = '\x64'::bytea
                AND line.amount_use IS DISTINCT FROM 'sale'
                AND (line.operation = 'payment' OR line.amount_use = 'tender')) AS tender)
        AS tenders
      WHERE sale.counted)
    SELECT sale_day, line_day, 1::smallint, department::bigint, sign::bigint, sign * amount
      FROM sale_line WHERE counted_as = 'item'
    UNION ALL
    SELECT sale_day, line_day, 2::smallint, 0::bigint, sign::bigint, sign * amount
      FROM sale_line WHERE counted_as = 'item' AND amount < 0
    UNION ALL
    SELECT sale_day, line_day, CASE counted_as WHEN 'adjustment' THEN 3 ELSE 4 END::smallint,
           0::bigint, sign::bigint, sign * amount
      FROM sale_line WHERE counted_as <> 'item'
    UNION ALL
    SELECT day, day, paid.kind, 0::bigint, sign::bigint, sign * paid.amount
      FROM payments, LATERAL (VALUES (5::smallint, total - check_amount - other_amount),
                                     (6::smallint, check_amount), (7::smallint, other_amount))
                       AS paid (kind, amount)
      WHERE of_its_day AND paid.amount <> 0
    UNION ALL
    SELECT day, day, 8::smallint, number, sign::bigint, 0::bigint FROM payments WHERE NOT of_its_day
    UNION ALL
    SELECT day, day, receipt.kind, receipt.key, sign::bigint, sign * receipt.amount
      FROM sale, LATERAL (VALUES
        (9::smallint, 0::bigint, total, counted),
        (10::smallint, extract(hour FROM started)::bigint, total, counted),
        (11::smallint, extract(isodow FROM started)::bigint - 1, total, counted),
        (12::smallint, 0::bigint, change, counted AND change <> 0),
        (13::smallint, number, total, NOT paid AND NOT demonstration),
        (14::smallint, 0::bigint, total, demonstration)) AS receipt (kind, key, amount, holds)
      WHERE receipt.holds
  $$;
-- Adds the figures of receipts of one till to the days' (see figures_of_sales), and keeps the
-- bounds of each day touched.
CREATE FUNCTION tillview.add_day_figures(sale_till text, numbers bigint[], last_seqs bigint[],
                                         signs integer[]) RETURNS void
  LANGUAGE plpgsql AS $$
  BEGIN
    WITH figures AS (
      SELECT sale_day, line_day, kind, key, sum(count) AS count, sum(amount) AS amount
      FROM tillview.figures_of_sales(sale_till, numbers, last_seqs, signs)
      GROUP BY sale_day, line_day, kind, key),
    added AS (
      INSERT INTO tillview.day_figure AS kept (till, sale_day, line_day, kind, key, count, amount,
                                               started_at)
        SELECT sale_till, sale_day, line_day, kind, key, count, amount,
               CASE WHEN kind = 13 THEN (SELECT min(receipt.started_at)
                                         FROM tillview.receipt_figures AS receipt
                                         WHERE receipt.till = sale_till AND receipt.number = key)
               END
        FROM figures
      ON CONFLICT (till, sale_day, line_day, kind, key) DO UPDATE
        SET count = kept.count + excluded.count, amount = kept.amount + excluded.amount)
    INSERT INTO tillview.figure_day AS kept (till, day, starts, ends)
      SELECT sale_till, day, day::timestamp AT TIME ZONE current_setting('TimeZone'),
             (day + 1)::timestamp AT TIME ZONE current_setting('TimeZone')
      FROM (SELECT sale_day AS day FROM figures UNION SELECT line_day FROM figures) AS touched
    ON CONFLICT (till, day) DO UPDATE SET starts = '-infinity'
      WHERE kept.starts <> excluded.starts OR kept.ends <> excluded.ends;
  END
$$;
REVOKE EXECUTE ON FUNCTION tillview.add_day_figures(text, bigint[], bigint[], integer[])
  FROM PUBLIC;
CREATE FUNCTION tillview.keep_day_figures() RETURNS trigger
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  DECLARE
    before_seq bigint;
  BEGIN
    SELECT max(last_seq) INTO before_seq FROM tillview.receipt_figures
      WHERE till = NEW.till AND number = NEW.number AND last_seq < NEW.last_seq;
    PERFORM tillview.add_day_figures(NEW.till, ARRAY[NEW.number, NEW.number],
                                     ARRAY[NEW.last_seq, before_seq], ARRAY[1, -1]);
    RETURN NULL;
  END
$$;
CREATE CONSTRAINT TRIGGER keep_day_figures AFTER INSERT ON tillview.receipt_figures
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION tillview.keep_day_figures();
-- Counts every receipt as it last stands: the figures of a server whose receipts came before
-- this layout, or were copied in with the triggers off. For the owner alone.
CREATE FUNCTION tillview.count_every_sale() RETURNS void LANGUAGE plpgsql AS $$
  DECLARE
    of_till record;
  BEGIN
    FOR of_till IN SELECT till, array_agg(number) AS numbers, array_agg(last_seq) AS last_seqs,
                          array_agg(1) AS signs
                   FROM tillview.receipt GROUP BY till LOOP
      PERFORM tillview.add_day_figures(of_till.till, of_till.numbers, of_till.last_seqs,
                                       of_till.signs);
    END LOOP;
  END
$$;
REVOKE EXECUTE ON FUNCTION tillview.count_every_sale() FROM PUBLIC;
SELECT tillview.count_every_sale();
)sql";

// Layout 6. Receipts broken off, as a till's own journal marks them since its version 6: the
// register went away, or another was chosen, mid-sale. Receipts forwarded before were never
// marked.
constexpr const char* kLayout6 = R"sql(
ALTER TABLE tillview.receipt_figures
  ADD COLUMN IF NOT EXISTS broken_off boolean NOT NULL DEFAULT false;
CREATE OR REPLACE VIEW tillview.receipt AS
  SELECT till, number, started_at, ended_at, total, tendered, change, last_seq, paid,
         demonstration, broken_off
  FROM tillview.receipt_figures AS figures
  WHERE NOT EXISTS (SELECT FROM tillview.receipt_figures AS later
                    WHERE later.till = figures.till AND later.number = figures.number
                      AND later.last_seq > figures.last_seq);
)sql";

// Step i makes layout i + 1 of layout i.
constexpr std::array<const char*, kServerSchemaVersion> kSteps = {kLayout1, kLayout2, kLayout3,
                                                                  kLayout4, kLayout5, kLayout6};

}  // namespace

const char* LayoutStep(int version) {
  return kSteps.at(static_cast<std::size_t>(version));
}

}  // namespace tillview::server
