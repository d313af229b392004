// The limits of the waits for a journal server: a server that never says a word still ends the
// wait, after the program's own limit or, for connecting, the one libpq's setting connect_timeout
// gives. The waits run on the test's own clock, on which a wait with nothing ready lasts its whole
// limit at once: no test waits a limit out, and none depends on how busy the machine is.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "journal_server_fixture.h"
#include "server/pg_session.h"

namespace tillview::testing {
namespace {

using namespace std::chrono_literals;
using Milliseconds = std::chrono::milliseconds;

// What is ready now is told at once; a wait with nothing ready lasts its whole limit, which the
// clock notes. Until `skipping` is set, it waits as the system's does.
class SkippingClock : public server::WaitClock {
 public:
  int Poll(pollfd* watched, nfds_t count, Milliseconds limit) override {
    if (!skipping) {
      return WaitClock::Poll(watched, count, limit);
    }
    const int ready = poll(watched, count, 0);
    if (ready == 0) {
      waitedOut.push_back(limit);
    }
    return ready;
  }

  bool skipping = true;
  std::vector<Milliseconds> waitedOut;
};

// A server that takes a connection and never says a word: a socket where libpq looks for
// PostgreSQL's, listening, never answering.
class SilentServer {
 public:
  SilentServer() {
    char folder[] = "/tmp/tillview-silent-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
      return;
    }
    folder_ = folder;
    socket_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (folder_ / ".s.PGSQL.5432").string();
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    listening_ = socket_ >= 0 &&
                 bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 listen(socket_, 8) == 0;
  }
  ~SilentServer() {
    if (socket_ >= 0) {
      close(socket_);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  bool Listening() const { return listening_; }
  std::string Connection(const std::string& more) const {
    return "host=" + folder_.string() + " dbname=journal user=till " + more;
  }

 private:
  std::filesystem::path folder_;
  int socket_ = -1;
  bool listening_ = false;
};

// PGCONNECT_TIMEOUT set for the case, and as it was afterwards.
class ConnectTimeoutVariable {
 public:
  explicit ConnectTimeoutVariable(const char* value) {
    if (const char* before = getenv("PGCONNECT_TIMEOUT")) {
      before_ = before;
    }
    if (value != nullptr) {
      setenv("PGCONNECT_TIMEOUT", value, 1);
    } else {
      unsetenv("PGCONNECT_TIMEOUT");
    }
  }
  ~ConnectTimeoutVariable() {
    if (before_) {
      setenv("PGCONNECT_TIMEOUT", before_->c_str(), 1);
    } else {
      unsetenv("PGCONNECT_TIMEOUT");
    }
  }
  ConnectTimeoutVariable(const ConnectTimeoutVariable&) = delete;
  ConnectTimeoutVariable& operator=(const ConnectTimeoutVariable&) = delete;

 private:
  std::optional<std::string> before_;
};

struct ConnectCase {
  const char* name;
  const char* words;        // after the address, as a shop's settings may give them
  const char* environment;  // PGCONNECT_TIMEOUT, or none
  Milliseconds programsLimit;
  Milliseconds waitedOut;
};

class ConnectingToASilentServer : public ::testing::TestWithParam<ConnectCase> {};

TEST_P(ConnectingToASilentServer, EndsAfterOneLimitWithoutAWord) {
  const ConnectCase& connect = GetParam();
  const ConnectTimeoutVariable variable(connect.environment);
  SilentServer server;
  ASSERT_TRUE(server.Listening());
  SkippingClock clock;
  server::PgSession session(clock);
  server::PgSession::ConnectFailure failure;

  EXPECT_FALSE(session.Connect(server.Connection(connect.words), connect.programsLimit, failure));

  EXPECT_EQ(clock.waitedOut, std::vector<Milliseconds>{connect.waitedOut});
  const std::string seconds =
      std::to_string(std::chrono::duration_cast<std::chrono::seconds>(connect.waitedOut).count());
  EXPECT_EQ(failure.words, "no answer within " + seconds + " s");
  EXPECT_FALSE(failure.serverAnswered);
  EXPECT_FALSE(session.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConnectingToASilentServer,
    ::testing::Values(
        ConnectCase{"TheProgramsOwnLimit", "", nullptr, 2s, 2s},
        ConnectCase{"ALongerConnectTimeout", "connect_timeout=60", nullptr, 2s, 60s},
        ConnectCase{"AShorterConnectTimeout", "connect_timeout=5", nullptr, 30s, 5s},
        // libpq takes less than 2 s as 2 s.
        ConnectCase{"AConnectTimeoutOfOneSecond", "connect_timeout=1", nullptr, 30s, 2s},
        // No limit to libpq; here no wait is unbounded: the program's own stands.
        ConnectCase{"AConnectTimeoutOfZero", "connect_timeout=0", nullptr, 2s, 2s},
        ConnectCase{"AConnectTimeoutFromTheEnvironment", "", "45", 2s, 45s},
        ConnectCase{"TheWordsBeforeTheEnvironment", "connect_timeout=20", "45", 2s, 20s}),
    CaseName());

// A statement the server never answers (here one that sleeps for an hour) ends after the
// session's limit, and the connection with it.
TEST_F(JournalServer, AStatementWithoutAnAnswerEndsAfterItsLimit) {
  SkippingClock clock;
  clock.skipping = false;
  server::PgSession session(clock);
  server::PgSession::ConnectFailure failure;
  ASSERT_TRUE(session.Connect(postgres_.Connection("journal"), kPatience, failure))
      << failure.words;
  clock.skipping = true;

  const server::PgResult result = session.Run("SELECT pg_sleep(3600)", 30s);

  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.Problem(), "no answer within 30 s");
  EXPECT_EQ(clock.waitedOut, std::vector<Milliseconds>{30s});
  EXPECT_FALSE(session.IsOpen());
}

}  // namespace
}  // namespace tillview::testing
