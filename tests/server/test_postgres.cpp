/*
 * Runs a PostgreSQL server of the test's own through the installed server programs. The plain
 * constructor makes a temporary folder, a fresh cluster in it, settings for a server reachable
 * only over a socket in that folder, starts it and adds a role with a password; the standby
 * constructor copies a running primary with pg_basebackup instead. Start and Stop record in
 * running_ whether pg_ctl reported the server up, and the destructor stops a running server and
 * removes the folder. Run and Query each open a new session as the superuser, with the tests'
 * patience as the limit for connecting and for the statement.
 */
#include "test_postgres.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <vector>

#include "postgres_programs.h"

namespace tillview::testing {
namespace {

// The limit of both connecting and each statement in Run and Query.
constexpr auto kSilence = kPatience;
// pg_ctl -w waits until the server says it is ready (or stopped, or promoted), up to this.
const std::string kPgCtlWait = std::to_string(kPatience.count());

}  // namespace

TestPostgres::TestPostgres() {
  programs_ = ServerPrograms();
  // With no programs only skipReason_ is set and failure_ stays empty, so the tests skip instead
  // of failing.
  if (programs_.empty()) {
    skipReason_ =
        "PostgreSQL's server programs (initdb, pg_ctl) are not installed: scripts/setup installs "
        "them (Debian package postgresql)";
    return;
  }
  if (!MakeFolder()) {
    return;
  }
  const std::string data = (folder_ / "data").string();
  if (!RunServerProgram("initdb", {"-D", data, "-U", "postgres", "-A", "trust", "--no-sync", "-E",
                                   "UTF8", "--locale=C"})) {
    failure_ = "initdb failed";
    return;
  }
  // A socket in the test's folder and no TCP port; nothing of it outlives a power cut.
  std::ofstream(folder_ / "data" / "postgresql.conf", std::ios::app)
      << "listen_addresses = ''\n"
      << "unix_socket_directories = '" << folder_.string() << "'\n"
      << "fsync = off\n"
      << "max_connections = 40\n";
  // Replaces the whole file; PostgreSQL takes the first line that matches, so the password line
  // for till_with_password must come before "local all all trust", or that role would log in
  // without one.
  std::ofstream(folder_ / "data" / "pg_hba.conf", std::ios::trunc)
      << "local all till_with_password scram-sha-256\n"
      << "local all all trust\n"
      << "local replication all trust\n";
  if (!Start()) {
    failure_ = "the server did not start";
    return;
  }
  // Run gives an empty string on success and the server's words otherwise, which become the
  // failure.
  const std::string made = Run("postgres",
                               "CREATE ROLE till_with_password LOGIN PASSWORD "
                               "'till secret'");
  if (!made.empty()) {
    failure_ = made;
  }
}

TestPostgres::TestPostgres(const TestPostgres& primary, StandbyOf /*tag*/)
    : programs_(primary.programs_), skipReason_(primary.skipReason_) {
  // A standby of a skipped primary is skipped too, with no failure of its own.
  if (!skipReason_.empty() || !MakeFolder()) {
    return;
  }
  // The primary's data as it stands, with standby.signal and the connection to follow it (-R);
  // the copied settings then get a socket of the standby's own.
  if (!RunServerProgram("pg_basebackup", {"-h", primary.folder_.string(), "-U", "postgres", "-D",
                                          (folder_ / "data").string(), "-R", "-X", "stream", "-c",
                                          "fast", "--no-sync"})) {
    failure_ = "pg_basebackup failed";
    return;
  }
  // The copy carries the primary's socket setting; a later line in postgresql.conf overrides an
  // earlier one, so this appended line gives the standby its own socket instead of clashing with
  // the primary's.
  std::ofstream(folder_ / "data" / "postgresql.conf", std::ios::app)
      << "unix_socket_directories = '" << folder_.string() << "'\n";
  if (!Start()) {
    failure_ = "the standby did not start";
  }
}

bool TestPostgres::MakeFolder() {
  char folder[] = "/tmp/tillview-postgres-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    failure_ = "cannot make a temporary folder";
    return false;
  }
  folder_ = folder;
  if (!GiveToTheServersUser(folder_)) {
    failure_ = "running as root, but there is no user postgres to run the server";
    return false;
  }
  return true;
}

bool TestPostgres::Promote() {
  return RunServerProgram("pg_ctl",
                          {"-D", (folder_ / "data").string(), "-w", "-t", kPgCtlWait, "promote"});
}

TestPostgres::~TestPostgres() {
  // "immediate" does not wait for open connections, so the folder can be removed right after.
  if (running_) {
    Stop("immediate");
  }
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

bool TestPostgres::RunServerProgram(const std::string& program,
                                    const std::vector<std::string>& arguments) {
  return testing::RunServerProgram(programs_, program, arguments, folder_,
                                   folder_ / "programs.log");
}

bool TestPostgres::Start() {
  running_ = RunServerProgram(
      "pg_ctl", {"-D", (folder_ / "data").string(), "-l", (folder_ / "server.log").string(), "-w",
                 "-t", kPgCtlWait, "start"});
  return running_;
}

bool TestPostgres::Stop(std::string_view mode) {
  const bool stopped = RunServerProgram(
      "pg_ctl",
      {"-D", (folder_ / "data").string(), "-m", std::string(mode), "-w", "-t", kPgCtlWait, "stop"});
  // A server that was not running stays not running, and one whose stop failed still counts as
  // running, so the destructor tries again.
  running_ = running_ && !stopped;
  return stopped;
}

std::string TestPostgres::Connection(std::string_view database, std::string_view user) const {
  // PatientConnecting() at the end lets every connection wait the tests' patience instead of the
  // program's few seconds.
  return "host=" + folder_.string() + " dbname=" + std::string(database) +
         " user=" + std::string(user) + " " + PatientConnecting();
}

server::ServerAddress TestPostgres::Address(std::string_view database, std::string_view user,
                                            std::string_view more) const {
  std::string problem;
  // The parsing problem is dropped: a string that does not parse yields the empty address.
  return server::ParseServerAddress(Connection(database, user) + std::string(more), problem)
      .value_or(server::ServerAddress{});
}

bool TestPostgres::MakeDatabase(std::string_view database) {
  return Run("postgres", "CREATE DATABASE " + std::string(database)).empty();
}

std::string TestPostgres::Run(std::string_view database, const std::string& sql) {
  server::PgSession session;
  server::PgSession::ConnectFailure failure;
  if (!session.Connect(Connection(database), kSilence, failure)) {
    return "cannot connect: " + failure.words;
  }
  return session.Run(sql, kSilence).Problem();
}

std::string TestPostgres::Query(std::string_view database, const std::string& sql) {
  server::PgSession session;
  server::PgSession::ConnectFailure failure;
  if (!session.Connect(Connection(database), kSilence, failure)) {
    return "(failed: cannot connect: " + failure.words + ")";
  }
  const server::PgResult result = session.Run(sql, kSilence);
  if (!result.Ok()) {
    return "(failed: " + result.Problem() + ")";
  }
  // An answer with no rows reads as "(no rows)", which no failure or single value is compared
  // against.
  return result.Rows() > 0 ? result.Text(0, 0) : "(no rows)";
}

}  // namespace tillview::testing
