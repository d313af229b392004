#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "patience.h"
#include "server/pg_session.h"
#include "server/server_address.h"

namespace tillview::testing {

// libpq's setting of how long connecting may wait, in the words a shop's settings give it: the
// tests' patience, where the program's own limit is a few seconds.
inline std::string PatientConnecting() {
  return "connect_timeout=" + std::to_string(kPatience.count());
}

// A PostgreSQL server of the test's own: a fresh cluster (initdb) in a temporary folder that
// listens on a Unix socket in that folder alone (no TCP port), removed at the end. Run as root,
// the server's programs run as the user "postgres" (PostgreSQL will not run as root); otherwise
// as the user who runs the test. The superuser is "postgres", who logs in over the socket without
// a password; the role "till_with_password" needs the password "till secret".
class TestPostgres {
 public:
  TestPostgres();
  // A streaming standby of `primary`, which runs: its data copied by pg_basebackup -R over the
  // primary's socket, listening on a socket of its own, following the primary until promoted.
  struct StandbyOf {};
  TestPostgres(const TestPostgres& primary, StandbyOf tag);
  ~TestPostgres();
  TestPostgres(const TestPostgres&) = delete;
  TestPostgres& operator=(const TestPostgres&) = delete;

  // Why no server could be started; empty when it runs. The tests skip with it only when
  // PostgreSQL is not installed; any other failure fails them.
  const std::string& SkipReason() const { return skipReason_; }
  const std::string& Failure() const { return failure_; }
  bool Running() const { return running_; }

  // A connection string for the database `database` (made by MakeDatabase) as `user`, which waits
  // PatientConnecting() for the server.
  std::string Connection(std::string_view database, std::string_view user = "postgres") const;
  // The same as a shop's settings give a journal server, with `more` of the connection string
  // after it; an empty address (which connects nowhere) when it does not read as one.
  server::ServerAddress Address(std::string_view database, std::string_view user = "postgres",
                                std::string_view more = "") const;
  // Makes an empty database owned by the superuser.
  bool MakeDatabase(std::string_view database);
  // Runs statements as the superuser in `database`; the server's words when they fail.
  std::string Run(std::string_view database, const std::string& sql);
  // The first column of the first row of a query, as text; "(failed: ...)" when it failed.
  std::string Query(std::string_view database, const std::string& sql);

  // Stops the server: "fast" rolls back every open transaction and closes the connections;
  // "immediate" ends every server process at once, as a power cut would.
  bool Stop(std::string_view mode);
  bool Start();
  // A standby made the primary (pg_ctl promote), once it takes writes.
  bool Promote();

  const std::filesystem::path& Folder() const { return folder_; }
  // The folder of the server's programs (initdb, pg_ctl, psql, pg_basebackup).
  const std::filesystem::path& Programs() const { return programs_; }

 private:
  bool MakeFolder();
  bool RunServerProgram(const std::string& program, const std::vector<std::string>& arguments);

  std::filesystem::path programs_;  // the folder of initdb and pg_ctl
  std::filesystem::path folder_;
  std::string skipReason_;
  std::string failure_;
  bool running_ = false;
};

}  // namespace tillview::testing
