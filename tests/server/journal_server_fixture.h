#pragma once
// What the tests of the journal server share: a till with its own journal and its sender, and a
// server of the test's own with a database "journal".
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "journal/journal_reader.h"
#include "journal_fixture.h"
#include "patience.h"
#include "program_run.h"
#include "server/server_address.h"
#include "server/server_sender.h"
#include "shop_folder.h"
#include "test_postgres.h"

namespace tillview::testing {

using namespace std::chrono_literals;
using server::SendStep;
using server::ServerState;

// Waits until `holds`, looking every 10 ms; false only after kPatience.
inline bool Eventually(const std::function<bool()>& holds) {
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > giveUp) {
      return false;
    }
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// A sender that tries again at once, and waits for the server's answers as long as a loaded
// machine may need: the server the test starts itself always answers.
inline server::ServerSender::Settings Quick() {
  server::ServerSender::Settings settings;
  settings.firstRetry = 20ms;
  settings.longestRetry = 200ms;
  settings.gather = 5ms;
  settings.idleCheck = 1s;
  settings.silence = kPatience;
  return settings;
}

// A till: its own journal file, fed by the test, and the sender that forwards it.
struct Till {
  Till(const std::filesystem::path& shop, std::string tillName)
      : name(std::move(tillName)),
        journal((std::filesystem::create_directories(shop / name), shop / name)) {}
  ~Till() { Switch(); }

  // `receipts` sales of two items, one with a letter of code page 1252, and their key traffic.
  void Sell(int receipts) {
    for (int receipt = 0; receipt < receipts; ++receipt) {
      journal.Line('h', "TILLVIEW SHOP");
      journal.Line('h', "1 MARKET STREET");
      journal.Line('h', "RECEIPT " + name);
      journal.Traffic(TrafficDirection::kFromRegister, "1500P");
      journal.Line('b', "DEPT 1        1.500", AmountUse::kSale, 1500, 1, 1500);
      journal.Line('b', "CAFF\xC8         200", AmountUse::kSale, 200, 2, 1700);
      journal.Traffic(TrafficDirection::kToRegister, "X");
      journal.Line('d', "CASH          1.700", AmountUse::kTender, 1700, std::nullopt, 0);
    }
  }
  void Forward(const server::ServerAddress& address, server::ServerSender::Settings settings) {
    sender = std::make_unique<server::ServerSender>(*journal.journal, journal.File(), address, name,
                                                    nullptr, log, std::move(settings));
  }
  // As if the till were switched off: the sender ends where it stands.
  void Switch() { sender.reset(); }
  std::int64_t LastRow() const {
    journal::JournalReader reader;
    std::string problem;
    return reader.Open(journal.File(), problem) ? reader.LastSequence() : -1;
  }
  bool AllForwarded() const { return sender && sender->Forwarded() == LastRow(); }
  bool Told(std::string_view words) const {
    for (const std::string& told : sender->Told()) {
      if (told.find(words) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  std::string name;
  JournalUnderTest journal;
  std::ostringstream log;  // written by the sender's thread: read once it has ended
  std::unique_ptr<server::ServerSender> sender;
};

class JournalServer : public RomeTime {
 protected:
  void SetUp() override {
    RomeTime::SetUp();
    if (!postgres_.SkipReason().empty()) {
      GTEST_SKIP() << postgres_.SkipReason();
    }
    ASSERT_EQ(postgres_.Failure(), "");
    ASSERT_TRUE(postgres_.MakeDatabase("journal"));
  }

  server::ServerAddress Address(std::string_view user = "postgres", std::string_view more = "") {
    return postgres_.Address("journal", user, more);
  }
  // The program's --journal-setup, as the server's superuser, on `database`.
  ProgramRun JournalSetup(std::string_view database = "journal") {
    return RunProgram(ProgramBesideThisOne("tillview"),
                      {"--journal-setup", "--journal", postgres_.Connection(database)}, {});
  }
  // A login role of the till named `till`, added as the README says: the right to connect, and
  // the till's name for the role in tillview.till_role. The server's words when it failed.
  std::string AddTillRole(const std::string& role, const std::string& till) {
    return postgres_.Run("journal", "CREATE ROLE " + role +
                                        " LOGIN; GRANT CONNECT ON DATABASE "
                                        "journal TO " +
                                        role +
                                        "; INSERT INTO tillview.till_role "
                                        "VALUES ('" +
                                        role + "', '" + till + "')");
  }
  // "seq text" of every line and traffic row of `till` on the server (the test's own unless
  // another is given), in the till's order.
  std::string ServerRows(const std::string& till, TestPostgres* server = nullptr) {
    return (server != nullptr ? *server : postgres_)
        .Query("journal",
               "SELECT coalesce(string_agg(seq || ' ' || encode(text, 'escape'), '|' ORDER BY "
               "seq), '') "
               "FROM (SELECT seq, text FROM tillview.line WHERE till = '" +
                   till + "' UNION ALL SELECT seq, text FROM tillview.traffic WHERE till = '" +
                   till + "') rows");
  }
  // The same of the till's own journal.
  static std::string LocalRows(const Till& till) {
    journal::Connection connection;
    std::string rows;
    if (connection.Open(till.journal.File(), SQLITE_OPEN_READONLY) != SQLITE_OK) {
      return "(cannot open)";
    }
    journal::Statement query(connection.Handle(),
                             "SELECT seq, text FROM line UNION ALL SELECT seq, text FROM traffic "
                             "ORDER BY seq");
    while (query.Step() == SQLITE_ROW) {
      std::string text;
      for (const char character : query.Text(1)) {
        // encode(..., 'escape') writes a byte above 127 as a backslash and three octal digits.
        if (static_cast<unsigned char>(character) > 127) {
          char octal[8];
          std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(character));
          text += octal;
        } else {
          text += character;
        }
      }
      rows += (rows.empty() ? "" : "|") + std::to_string(query.Int(0)) + " " + text;
    }
    return rows;
  }

  ShopFolder shop_;
  TestPostgres postgres_;
};

}  // namespace tillview::testing
