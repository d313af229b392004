// The simulated register's receipt number between runs: what the kept file says, the next number
// after it, and what the file says afterwards.
#include "sim/receipt_counter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace tillview::sim {
namespace {

namespace fs = std::filesystem;

class ReceiptCounterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("tillview-receipts-" + std::to_string(getpid()));
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path File() const { return folder_ / "tillview" / "simulated-register-receipt"; }

  std::string Kept() const {
    std::ifstream in(File());
    std::string text;
    std::getline(in, text);
    return text;
  }

  fs::path folder_;
};

struct KeptCase {
  std::optional<std::string> kept;  // the file's text before the run; none: no file
  int next;
};

TEST_F(ReceiptCounterTest, GoesOnFromTheNumberKept) {
  const KeptCase cases[] = {
      {std::nullopt, 1},                  // the first run
      {"41\n", 42},                       // the last run's receipt 41
      {"9999\n", 1},                      // round again, as the printed four digits do
      {"0\n", 1},        {"forty\n", 1},  // not a number: as if none were kept
      {"-3\n", 1},       {"123456\n", 1},
  };
  for (const KeptCase& example : cases) {
    SCOPED_TRACE(example.kept.value_or("(no file)"));
    fs::remove_all(folder_);
    if (example.kept) {
      fs::create_directories(File().parent_path());
      std::ofstream(File()) << *example.kept;
    }
    ReceiptCounter receipts(File());
    EXPECT_EQ(receipts.Next(), example.next);
    EXPECT_EQ(Kept(), std::to_string(example.next));
    EXPECT_EQ(receipts.Next(), example.next + 1);
    EXPECT_EQ(Kept(), std::to_string(example.next + 1));
  }
}

// Two simulated registers of one user (the panel's and ecrsim) number one sequence.
TEST_F(ReceiptCounterTest, TwoRegistersShareTheSequence) {
  ReceiptCounter first(File());
  ReceiptCounter second(File());
  EXPECT_EQ(first.Next(), 1);
  EXPECT_EQ(second.Next(), 2);
  EXPECT_EQ(first.Next(), 3);
}

// A state folder that cannot be written does not stop the register: it numbers on in memory.
TEST_F(ReceiptCounterTest, AFileThatCannotBeWrittenLeavesTheNumbersGoingOn) {
  fs::create_directories(folder_);
  std::ofstream(folder_ / "tillview") << "a file where the folder should be";
  ReceiptCounter receipts(File());
  EXPECT_EQ(receipts.Next(), 1);
  EXPECT_EQ(receipts.Next(), 2);
}

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void Restore(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

TEST(UsersReceiptCounterFile, LiesInTheUsersStateFolder) {
  const std::optional<std::string> state = Variable("XDG_STATE_HOME");
  const std::optional<std::string> home = Variable("HOME");
  setenv("XDG_STATE_HOME", "/state", 1);
  EXPECT_EQ(UsersReceiptCounterFile(), fs::path("/state/tillview/simulated-register-receipt"));
  setenv("XDG_STATE_HOME", "relative", 1);
  setenv("HOME", "/home/shop", 1);
  EXPECT_EQ(UsersReceiptCounterFile(),
            fs::path("/home/shop/.local/state/tillview/simulated-register-receipt"));
  Restore("XDG_STATE_HOME", state);
  Restore("HOME", home);
}

}  // namespace
}  // namespace tillview::sim
