// The real program, on a register at the far end of a pseudo-terminal, is ended by each of the
// signals a desktop session or a terminal sends. It ends as the off key ends it, through its own
// event loop: exit status 0, the link closed, and the journal closed cleanly with every line the
// register printed in it and no write-ahead log left beside it.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "ecrsim_child.h"
#include "journal/journal_schema.h"
#include "journal/sqlite_connection.h"
#include "patience.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

using namespace std::chrono_literals;

#ifdef TILLVIEW_PROGRAM

// The number of the journal's print lines whose text holds `text`; -1 when it cannot be read.
int LinesHolding(const std::filesystem::path& file, const std::string& text) {
  journal::Connection connection;
  if (connection.Open(file, SQLITE_OPEN_READONLY) != SQLITE_OK) {
    return -1;
  }
  journal::Statement lines(connection.Handle(),
                           "SELECT count(*) FROM line WHERE instr(text, ?1) > 0");
  lines.BindText(1, text);
  return lines.Step() == SQLITE_ROW ? static_cast<int>(lines.Int(0)) : -1;
}

// Strikes keys on the register until the program has journalled their line: keys struck before
// the program has opened the line would be lost on the way.
bool StrikeUntilJournalled(harness::EcrsimChild& register_, const std::filesystem::path& file,
                           const std::string& text) {
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < giveUp) {
    if (!register_.Type("key 1500P")) {
      return false;
    }
    for (int look = 0; look < 10; ++look) {
      std::this_thread::sleep_for(50ms);
      if (LinesHolding(file, text) > 0) {
        return true;
      }
    }
  }
  return false;
}

struct Ending {
  const char* name;
  int signal;
};

class ProgramEnd : public ::testing::TestWithParam<Ending> {};

TEST_P(ProgramEnd, EndsThroughItsLoopWithTheJournalClosed) {
  harness::EcrsimChild register_;
  ASSERT_FALSE(register_.Device().empty());
  ShopFolder shop;
  const std::filesystem::path journal = shop.Path() / journal::kJournalFileName;
  harness::ChildProcess program({"/usr/bin/env", "QT_QPA_PLATFORM=offscreen", TILLVIEW_PROGRAM,
                                 "--shop", shop.Path().string(), "--port", register_.Device()},
                                shop.Path() / "program.log");
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(StrikeUntilJournalled(register_, journal, "1.500")) << register_.Log();

  ASSERT_TRUE(program.Signal(GetParam().signal));

  EXPECT_EQ(program.Wait(kPatience), 0) << harness::FileText(shop.Path() / "program.log");
  // Looked at before the journal is opened again, which makes a log of its own.
  EXPECT_FALSE(std::filesystem::exists(journal.string() + "-wal"))
      << "the journal was closed, its log taken in";
  EXPECT_GT(LinesHolding(journal, "1.500"), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramEnd,
                         ::testing::Values(Ending{"SIGTERM", SIGTERM}, Ending{"SIGINT", SIGINT},
                                           Ending{"SIGHUP", SIGHUP}),
                         [](const ::testing::TestParamInfo<Ending>& row) {
                           return std::string(row.param.name);
                         });

#endif

}  // namespace
}  // namespace tillview::testing
