// Fills a journal server with a busy year of many tills, as the program's senders would have
// forwarded it, so that the server's reports can be measured over a whole shop:
//
//   make_server_year CLUSTER_FOLDER [--tills 20] [--days 365] [--receipts-per-day 500]
//                                   [--start-only | --stop]
//
// CLUSTER_FOLDER holds a PostgreSQL cluster of this tool's own (made with initdb when it has none,
// in CLUSTER_FOLDER/data), which listens only on a socket in CLUSTER_FOLDER, with the superuser
// "postgres" trusted there. Run as root, the server's programs run as the user postgres, who must
// be able to reach the folder. --start-only starts the cluster, --stop stops it; a fill leaves it
// running. Each prints the connection string.
//
// The tables are the program's own layout, made by MakeSchemaReady as a sender makes them. Each
// till ("till01" onwards) has its year rung by the year's generator (sales_year.h, its till's
// number as the seed) into a journal file of its own in a temporary folder, through the program's
// own journal; its lines, traffic and receipts are then read back and copied to the server with
// the column values that the sender sends (server_sender.cpp), the receipts once each as they
// finally stand. The next till's year is rung while one is copied.
//
// The copy goes through COPY ... FROM STDIN, one transaction a till, as the tables' owner with
// session_replication_role = replica: the server's per-row checks (the chain of hashes follows,
// a receipt's figures are those of its lines) and the keys to tillview.till are skipped. They
// hold by construction: every row comes from the program's own journal, which chained and
// counted it, and the till's name goes in first. A till that the server holds lines of already
// is passed over, so that a fill cut short goes on where it stopped. Once every till is in, the
// server's day figures are counted where its layout has tillview.count_every_sale(), and the
// tables vacuumed and analysed.
#include <libpq-fe.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal_schema.h"
#include "journal/sqlite_connection.h"
#include "journal/stored_rows.h"
#include "postgres_programs.h"
#include "sales_year.h"
#include "server/pg_session.h"
#include "server/server_schema.h"

namespace {

using namespace tillview;
using Clock = std::chrono::steady_clock;

constexpr auto kSilence = std::chrono::minutes(10);
constexpr std::string_view kDatabase = "journal";

double SecondsSince(Clock::time_point started) {
  return std::chrono::duration<double>(Clock::now() - started).count();
}

struct Options {
  std::filesystem::path folder;
  int tills = 20;
  int days = 365;
  int receiptsPerDay = 500;
  bool startOnly = false;
  bool stop = false;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
  if (argc < 2) {
    return std::nullopt;
  }
  Options options;
  options.folder = std::filesystem::absolute(argv[1]).lexically_normal();
  for (int i = 2; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--start-only") {
      options.startOnly = true;
    } else if (option == "--stop") {
      options.stop = true;
    } else if (option == "--tills" && hasValue) {
      options.tills = std::atoi(argv[++i]);
    } else if (option == "--days" && hasValue) {
      options.days = std::atoi(argv[++i]);
    } else if (option == "--receipts-per-day" && hasValue) {
      options.receiptsPerDay = std::atoi(argv[++i]);
    } else {
      return std::nullopt;
    }
  }
  if (options.tills < 1 || options.tills > 99 || options.days < 1 || options.receiptsPerDay < 1 ||
      (options.startOnly && options.stop)) {
    return std::nullopt;
  }
  return options;
}

// The cluster in its folder: its data in data/, its socket and log beside them.
class Cluster {
 public:
  explicit Cluster(std::filesystem::path folder)
      : folder_(std::move(folder)), programs_(testing::ServerPrograms()) {
    if (programs_.empty()) {
      throw std::runtime_error("PostgreSQL's server programs are not in /usr/lib/postgresql");
    }
  }

  std::string Connection(std::string_view database) const {
    return "host=" + folder_.string() + " dbname=" + std::string(database) + " user=postgres";
  }

  // Makes the cluster when the folder has none.
  void MakeIfMissing() {
    if (std::filesystem::exists(Data() / "PG_VERSION")) {
      return;
    }
    std::filesystem::create_directories(folder_);
    GiveToTheServersUser();
    if (!RunServerProgram("initdb", {"-D", Data().string(), "-U", "postgres", "-A", "trust", "-E",
                                     "UTF8", "--locale=C"})) {
      throw std::runtime_error("initdb failed: see " + Log().string());
    }
    // A socket in the folder and no TCP port. Settings for a bulk load and for reports over many
    // millions of rows, on a machine of 24 GiB and two cores.
    std::ofstream(Data() / "postgresql.conf", std::ios::app)
        << "listen_addresses = ''\n"
        << "unix_socket_directories = '" << folder_.string() << "'\n"
        << "max_connections = 40\n"
        << "shared_buffers = 2GB\n"
        << "effective_cache_size = 16GB\n"
        << "work_mem = 64MB\n"
        << "maintenance_work_mem = 1GB\n"
        << "max_wal_size = 8GB\n"
        << "checkpoint_timeout = 30min\n"
        << "random_page_cost = 1.1\n";
    std::ofstream(Data() / "pg_hba.conf", std::ios::trunc) << "local all all trust\n";
    std::printf("make_server_year: made a cluster in %s\n", Data().c_str());
  }

  void StartIfStopped() {
    if (IsRunning()) {
      return;
    }
    if (!RunServerProgram("pg_ctl", {"-D", Data().string(), "-l", (folder_ / "server.log").string(),
                                     "-w", "-t", "120", "start"})) {
      throw std::runtime_error("the server did not start: see " +
                               (folder_ / "server.log").string());
    }
  }

  void Stop() {
    if (!IsRunning()) {
      std::printf("make_server_year: the server in %s was not running\n", folder_.c_str());
      return;
    }
    if (!RunServerProgram("pg_ctl", {"-D", Data().string(), "-m", "fast", "-w", "stop"})) {
      throw std::runtime_error("the server did not stop: see " + Log().string());
    }
    std::printf("make_server_year: stopped the server in %s\n", folder_.c_str());
  }

 private:
  std::filesystem::path Data() const { return folder_ / "data"; }
  std::filesystem::path Log() const { return folder_ / "programs.log"; }

  bool IsRunning() {
    return std::filesystem::exists(Data() / "PG_VERSION") &&
           RunServerProgram("pg_ctl", {"-D", Data().string(), "status"});
  }

  // The server refuses to run as root: its folder goes to the user postgres.
  void GiveToTheServersUser() const {
    if (!testing::GiveToTheServersUser(folder_)) {
      throw std::runtime_error("running as root, but the folder cannot be given to user postgres");
    }
  }

  bool RunServerProgram(const std::string& program, const std::vector<std::string>& arguments) {
    return testing::RunServerProgram(programs_, program, arguments, folder_, Log());
  }

  std::filesystem::path folder_;
  std::filesystem::path programs_;
};

// A plain libpq connection for the bulk copy, which PgSession does not offer: every call waits
// as long as the server takes, and a failure ends the fill.
class CopyConnection {
 public:
  explicit CopyConnection(const std::string& connection)
      : connection_(PQconnectdb(connection.c_str())) {
    if (PQstatus(connection_) != CONNECTION_OK) {
      throw std::runtime_error("cannot connect: " + Problem());
    }
  }
  ~CopyConnection() { PQfinish(connection_); }
  CopyConnection(const CopyConnection&) = delete;
  CopyConnection& operator=(const CopyConnection&) = delete;

  // Runs `sql` and gives the first column of its first row, empty when it has none.
  std::string Run(const std::string& sql) {
    PGresult* result = PQexec(connection_, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    const std::string value =
        status == PGRES_TUPLES_OK && PQntuples(result) > 0 && PQnfields(result) > 0
            ? PQgetvalue(result, 0, 0)
            : "";
    const std::string problem = PQresultErrorMessage(result);
    PQclear(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      throw std::runtime_error(sql.substr(0, 60) + ": " + problem);
    }
    return value;
  }

  // Runs a COPY ... FROM STDIN whose rows `write` hands over in pieces through the function it
  // is given.
  void Copy(const std::string& sql,
            const std::function<void(const std::function<void(std::string&)>&)>& write) {
    PGresult* begun = PQexec(connection_, sql.c_str());
    const bool copying = PQresultStatus(begun) == PGRES_COPY_IN;
    PQclear(begun);
    if (!copying) {
      throw std::runtime_error(sql + ": " + Problem());
    }
    write([this](std::string& piece) {
      if (PQputCopyData(connection_, piece.data(), static_cast<int>(piece.size())) != 1) {
        throw std::runtime_error("the copy was cut short: " + Problem());
      }
      piece.clear();
    });
    if (PQputCopyEnd(connection_, nullptr) != 1) {
      throw std::runtime_error("the copy could not be ended: " + Problem());
    }
    PGresult* result = PQgetResult(connection_);
    const bool copied = PQresultStatus(result) == PGRES_COMMAND_OK;
    const std::string problem = PQresultErrorMessage(result);
    PQclear(result);
    while ((result = PQgetResult(connection_)) != nullptr) {
      PQclear(result);
    }
    if (!copied) {
      throw std::runtime_error(sql + ": " + problem);
    }
  }

 private:
  std::string Problem() const { return PQerrorMessage(connection_); }

  PGconn* connection_;
};

// Rows in COPY's text form: fields split by tabs, \N for none. A bytea goes in its hex form,
// whose backslash COPY wants doubled, so that the register's bytes go as they are.
class CopyRows {
 public:
  CopyRows& Int(std::int64_t value) { return Field(std::to_string(value)); }
  CopyRows& Int(const std::optional<std::int64_t>& value) { return value ? Int(*value) : Null(); }
  // Words of the layout's own ("sale", "cash", a time, a till's name): no tab, backslash or line
  // break in them.
  CopyRows& Word(std::string_view word) { return Field(word); }
  CopyRows& WordOrNull(const std::optional<std::string_view>& word) {
    return word ? Word(*word) : Null();
  }
  CopyRows& Boolean(bool value) { return Field(value ? "t" : "f"); }
  CopyRows& Bytes(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    buffer_ += "\\\\x";
    for (const char byte : bytes) {
      const auto value = static_cast<unsigned char>(byte);
      buffer_ += kDigits[value >> 4];
      buffer_ += kDigits[value & 15];
    }
    buffer_ += '\t';
    return *this;
  }
  CopyRows& Null() { return Field("\\N"); }
  // A row's chain, as the sender sends it: both hashes or neither.
  CopyRows& Hashes(const std::string& previous, const std::string& hash) {
    return previous.empty() || hash.empty() ? Null().Null() : Bytes(previous).Bytes(hash);
  }
  // Ends the row; the rows so far go to `put` once they fill a piece.
  void EndRow(const std::function<void(std::string&)>& put) {
    buffer_.back() = '\n';
    if (buffer_.size() >= kPiece) {
      put(buffer_);
    }
  }
  void Flush(const std::function<void(std::string&)>& put) {
    if (!buffer_.empty()) {
      put(buffer_);
    }
  }

 private:
  static constexpr std::size_t kPiece = 1 << 20;

  CopyRows& Field(std::string_view text) {
    buffer_ += text;
    buffer_ += '\t';
    return *this;
  }

  std::string buffer_;
};

// Steps through every row of `sql` in the journal `file`.
void EachRow(journal::Connection& journal, const std::string& sql,
             const std::function<void(const journal::Statement&)>& take) {
  journal::Statement query(journal.Handle(), sql);
  int code = query.PrepareCode();
  while (code == SQLITE_OK || code == SQLITE_ROW) {
    code = query.Step();
    if (code == SQLITE_ROW) {
      take(query);
    }
  }
  if (code != SQLITE_DONE) {
    throw std::runtime_error("cannot read the journal: " + journal.LastError());
  }
}

using Put = std::function<void(std::string&)>;

// Each line as LinesParameters sends it.
void CopyLines(CopyConnection& server, journal::Connection& journal, const std::string& till) {
  server.Copy("COPY tillview.line (till, " + journal::LineColumnList() + ", " +
                  std::string(journal::kChainColumns) + ") FROM STDIN",
              [&](const Put& put) {
                CopyRows rows;
                EachRow(journal, std::string(journal::kLineColumns) + "ORDER BY seq",
                        [&](const journal::Statement& row) {
                          const journal::LineRow line = journal::LineRowOf(row);
                          const std::optional<std::string_view> use = journal::UseName(line.use);
                          rows.Word(till)
                              .Int(line.sequence)
                              .Word(journal::FormatUtc(line.at))
                              .Bytes(std::string_view(&line.typeLetter, 1))
                              .Bytes(line.text)
                              .Int(line.receipt)
                              .Int(use ? std::optional<std::int64_t>(line.amount) : std::nullopt)
                              .WordOrNull(use)
                              .Int(line.department)
                              .Int(line.saleTotal)
                              .WordOrNull(journal::OperationName(line.operation))
                              .WordOrNull(journal::PaymentName(line.payment))
                              .Boolean(line.demonstration)
                              .Hashes(line.previousHash, line.hash)
                              .EndRow(put);
                        });
                rows.Flush(put);
              });
}

// Each item of traffic as TrafficParameters sends it.
void CopyTraffic(CopyConnection& server, journal::Connection& journal, const std::string& till) {
  server.Copy(
      "COPY tillview.traffic (till, seq, at, direction, text, prev_hash, hash) FROM STDIN",
      [&](const Put& put) {
        CopyRows rows;
        EachRow(journal, std::string(journal::kTrafficColumns) + "ORDER BY seq",
                [&](const journal::Statement& row) {
                  const journal::TrafficRow traffic = journal::TrafficRowOf(row);
                  rows.Word(till)
                      .Int(traffic.sequence)
                      .Word(journal::FormatUtc(traffic.at))
                      .Word(traffic.fromRegister ? journal::kDirectionIn : journal::kDirectionOut)
                      .Bytes(traffic.text)
                      .Hashes(traffic.previousHash, traffic.hash)
                      .EndRow(put);
                });
        rows.Flush(put);
      });
}

// Each receipt once, as it finally stands, as ReceiptsParameters sends it.
void CopyReceipts(CopyConnection& server, journal::Connection& journal, const std::string& till) {
  server.Copy(
      "COPY tillview.receipt_figures (till, number, started_at, ended_at, total, tendered, "
      "change, last_seq, paid, demonstration) FROM STDIN",
      [&](const Put& put) {
        CopyRows rows;
        EachRow(journal, std::string(journal::kReceiptColumns) + "ORDER BY number",
                [&](const journal::Statement& row) {
                  const journal::ReceiptRow receipt = journal::ReceiptRowOf(row);
                  rows.Word(till)
                      .Int(receipt.number)
                      .Word(journal::FormatUtc(receipt.startedAt))
                      .Word(journal::FormatUtc(receipt.endedAt))
                      .Int(receipt.total)
                      .Int(receipt.tendered)
                      .Int(receipt.change)
                      .Int(receipt.lastSequence)
                      .Boolean(receipt.paid)
                      .Boolean(receipt.demonstration)
                      .EndRow(put);
                });
        rows.Flush(put);
      });
}

std::string TillName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "till%02d", number);
  return name;
}

// A till's year in a journal file of its own.
struct RungYear {
  int till = 0;
  std::filesystem::path file;
  bench::YearWritten written;
  double seconds = 0;
};

RungYear RingTillYear(const Options& options, const std::filesystem::path& scratch, int till) {
  const auto started = Clock::now();
  RungYear rung;
  rung.till = till;
  const std::filesystem::path folder = scratch / TillName(till);
  std::filesystem::create_directories(folder);
  rung.file = folder / journal::kJournalFileName;
  bench::SalesYear year;
  year.lastDay = journal::LocalDateOf(journal::NowUtcMillis());
  year.days = options.days;
  year.receiptsPerDay = options.receiptsPerDay;
  year.seed = static_cast<std::uint32_t>(till);
  rung.written = bench::WriteSalesYear(year, rung.file);
  rung.seconds = SecondsSince(started);
  return rung;
}

// The till's rows in one transaction: a fill cut short leaves a till whole or not at all.
void CopyTillYear(CopyConnection& server, const RungYear& rung) {
  const auto started = Clock::now();
  const std::string till = TillName(rung.till);
  journal::Connection journal;
  if (journal.Open(rung.file, SQLITE_OPEN_READONLY) != SQLITE_OK) {
    throw std::runtime_error("cannot open " + rung.file.string());
  }
  server.Run("BEGIN");
  server.Run("SET LOCAL session_replication_role = replica");
  server.Run("INSERT INTO tillview.till (name) VALUES ('" + till + "') ON CONFLICT DO NOTHING");
  CopyLines(server, journal, till);
  CopyTraffic(server, journal, till);
  CopyReceipts(server, journal, till);
  server.Run("COMMIT");
  std::printf("%s: %lld lines, %lld receipts rung in %.1f s, copied in %.1f s\n", till.c_str(),
              static_cast<long long>(rung.written.lines),
              static_cast<long long>(rung.written.receipts), rung.seconds, SecondsSince(started));
  std::fflush(stdout);
}

bool TillOnServer(CopyConnection& server, int till) {
  return server.Run("SELECT EXISTS (SELECT FROM tillview.line WHERE till = '" + TillName(till) +
                    "')") == "t";
}

void MakeDatabaseIfMissing(const Cluster& cluster) {
  CopyConnection postgres(cluster.Connection("postgres"));
  if (postgres.Run("SELECT EXISTS (SELECT FROM pg_database WHERE datname = '" +
                   std::string(kDatabase) + "')") != "t") {
    postgres.Run("CREATE DATABASE " + std::string(kDatabase));
  }
}

// The layout, made as a sender makes it.
void MakeLayoutReady(const Cluster& cluster) {
  server::PgSession session;
  server::PgSession::ConnectFailure failure;
  if (!session.Connect(cluster.Connection(kDatabase), kSilence, failure)) {
    throw std::runtime_error("cannot connect: " + failure.words);
  }
  const server::SchemaCheck schema = server::MakeSchemaReady(session, kSilence);
  if (schema.state != server::SchemaState::kReady) {
    throw std::runtime_error("the journal's tables are not ready (layout " +
                             std::to_string(schema.version) + "): " + schema.problem);
  }
}

// The tills not on the server yet, rung one ahead of the copy: the generator and the server each
// keep a core busy.
int FillTills(const Options& options, CopyConnection& server) {
  std::vector<int> missing;
  for (int till = 1; till <= options.tills; ++till) {
    if (TillOnServer(server, till)) {
      std::printf("%s: on the server already, passed over\n", TillName(till).c_str());
    } else {
      missing.push_back(till);
    }
  }
  if (missing.empty()) {
    return 0;
  }
  char pattern[] = "/tmp/make_server_year-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    throw std::runtime_error("cannot make a temporary folder");
  }
  const std::filesystem::path scratch = pattern;
  const auto ring = [&](int till) {
    return std::async(std::launch::async, RingTillYear, std::cref(options), scratch, till);
  };
  try {
    std::future<RungYear> next = ring(missing.front());
    for (std::size_t i = 0; i < missing.size(); ++i) {
      const RungYear rung = next.get();
      if (i + 1 < missing.size()) {
        next = ring(missing[i + 1]);
      }
      CopyTillYear(server, rung);
      std::filesystem::remove_all(rung.file.parent_path());
    }
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    throw;
  }
  std::filesystem::remove_all(scratch);
  return static_cast<int>(missing.size());
}

// The server's day figures, where its layout keeps them, and the planner's statistics; VACUUM
// too, so that the reports measured next find the rows' visibility marked as on a server that
// has been running for a while.
void Settle(CopyConnection& server) {
  const auto started = Clock::now();
  if (server.Run("SELECT to_regprocedure('tillview.count_every_sale()') IS NOT NULL") == "t") {
    server.Run("SELECT tillview.count_every_sale()");
    std::printf("day figures counted in %.1f s\n", SecondsSince(started));
  }
  const auto vacuumed = Clock::now();
  server.Run("VACUUM (ANALYZE)");
  std::printf("vacuumed and analysed in %.1f s\n", SecondsSince(vacuumed));
}

void PrintTotals(CopyConnection& server) {
  std::printf(
      "totals: %s lines, %s traffic, %s receipts, %s receipt_figures rows, %s tills; database %s\n",
      server.Run("SELECT count(*) FROM tillview.line").c_str(),
      server.Run("SELECT count(*) FROM tillview.traffic").c_str(),
      server.Run("SELECT count(*) FROM tillview.receipt").c_str(),
      server.Run("SELECT count(*) FROM tillview.receipt_figures").c_str(),
      server.Run("SELECT count(*) FROM tillview.till").c_str(),
      server.Run("SELECT pg_size_pretty(pg_database_size('" + std::string(kDatabase) + "'))")
          .c_str());
}

void Fill(const Options& options, const Cluster& cluster) {
  const auto started = Clock::now();
  MakeDatabaseIfMissing(cluster);
  MakeLayoutReady(cluster);
  CopyConnection server(cluster.Connection(kDatabase));
  // Commits need not wait for the disk while the fill runs: a fill cut short is begun again.
  server.Run("SET synchronous_commit = off");
  FillTills(options, server);
  Settle(server);
  PrintTotals(server);
  std::printf("make_server_year: filled in %.1f s\n", SecondsSince(started));
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: make_server_year CLUSTER_FOLDER [--tills 20] [--days 365] "
                 "[--receipts-per-day 500] [--start-only | --stop]\n");
    return 2;
  }
  try {
    Cluster cluster(options->folder);
    if (options->stop) {
      cluster.Stop();
      return 0;
    }
    cluster.MakeIfMissing();
    cluster.StartIfStopped();
    if (!options->startOnly) {
      Fill(*options, cluster);
    } else {
      MakeDatabaseIfMissing(cluster);
    }
    std::printf("%s\n", cluster.Connection(kDatabase).c_str());
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "make_server_year: %s\n", failure.what());
    return 1;
  }
  return 0;
}
