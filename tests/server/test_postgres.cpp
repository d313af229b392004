#include "test_postgres.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <vector>

extern char** environ;

namespace tillview::testing {
namespace {

constexpr auto kSilence = std::chrono::seconds(10);

// Debian keeps each major version's server programs in a folder of its own: the newest.
std::filesystem::path ServerPrograms() {
  std::error_code error;
  std::vector<std::filesystem::path> found;
  for (const auto& version : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
    if (std::filesystem::exists(version.path() / "bin" / "initdb", error)) {
      found.push_back(version.path() / "bin");
    }
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return std::stoi(a.parent_path().filename().string()) <
           std::stoi(b.parent_path().filename().string());
  });
  return found.empty() ? std::filesystem::path() : found.back();
}

}  // namespace

TestPostgres::TestPostgres() {
  programs_ = ServerPrograms();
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
  std::ofstream(folder_ / "data" / "pg_hba.conf", std::ios::trunc)
      << "local all till_with_password scram-sha-256\n"
      << "local all all trust\n"
      << "local replication all trust\n";
  if (!Start()) {
    failure_ = "the server did not start";
    return;
  }
  const std::string made = Run("postgres",
                               "CREATE ROLE till_with_password LOGIN PASSWORD "
                               "'till secret'");
  if (!made.empty()) {
    failure_ = made;
  }
}

TestPostgres::TestPostgres(const TestPostgres& primary, StandbyOf /*tag*/)
    : programs_(primary.programs_), skipReason_(primary.skipReason_) {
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
  if (geteuid() == 0) {
    const passwd* postgres = getpwnam("postgres");
    if (postgres == nullptr || chown(folder, postgres->pw_uid, postgres->pw_gid) != 0) {
      failure_ = "running as root, but there is no user postgres to run the server";
      return false;
    }
  }
  return true;
}

bool TestPostgres::Promote() {
  return RunServerProgram("pg_ctl", {"-D", (folder_ / "data").string(), "-w", "promote"});
}

TestPostgres::~TestPostgres() {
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
  std::vector<std::string> command;
  if (geteuid() == 0) {
    command = {"/usr/sbin/runuser", "-u", "postgres", "--"};
  }
  command.push_back((programs_ / program).string());
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : command) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string log = (folder_ / "programs.log").string();
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // In the server's folder: the user postgres may not enter the one the tests run in.
  posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
  pid_t child = -1;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

bool TestPostgres::Start() {
  running_ =
      RunServerProgram("pg_ctl", {"-D", (folder_ / "data").string(), "-l",
                                  (folder_ / "server.log").string(), "-w", "-t", "60", "start"});
  return running_;
}

bool TestPostgres::Stop(std::string_view mode) {
  const bool stopped = RunServerProgram(
      "pg_ctl", {"-D", (folder_ / "data").string(), "-m", std::string(mode), "-w", "stop"});
  running_ = running_ && !stopped;
  return stopped;
}

std::string TestPostgres::Connection(std::string_view database, std::string_view user) const {
  return "host=" + folder_.string() + " dbname=" + std::string(database) +
         " user=" + std::string(user);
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
  return result.Rows() > 0 ? result.Text(0, 0) : "(no rows)";
}

}  // namespace tillview::testing
