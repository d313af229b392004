// Replays the committed corpus and every regression input through the fuzz targets' own bodies,
// so that the regular build keeps them covered without clang and libFuzzer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/engine.h"
#include "fuzz_support.h"
#include "mirror/receipt_writer.h"
#include "test_engine.h"

namespace tillview::fuzz {
namespace {

// Ties a target's name, used as its folder name under corpus and regressions and as its test name,
// to the function that runs one input.
struct Target {
  const char* name;
  TargetFunction body;
};

// Each entry becomes one parameterized test; a target added here also needs a non-empty input
// folder, or its test fails at the assertion below.
const Target kTargets[] = {
    {"register_text", &RegisterTextOneInput},
    {"data_files", &DataFilesOneInput},
    {"demo_script", &DemoScriptOneInput},
    {"field_reader", &FieldReaderOneInput},
};

// Collects regular files from root/corpus/target and then root/regressions/target, skipping a
// folder that does not exist. Sorting by full path gives the same order on every run, and corpus
// files come first because "corpus" sorts before "regressions".
std::vector<std::filesystem::path> InputsOf(const std::string& target) {
  const std::filesystem::path root = TILLVIEW_FUZZ_INPUTS;
  std::vector<std::filesystem::path> inputs;
  for (const char* kind : {"corpus", "regressions"}) {
    const std::filesystem::path folder = root / kind / target;
    if (!std::filesystem::is_directory(folder)) {
      continue;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.is_regular_file()) {
        inputs.push_back(entry.path());
      }
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

// Reads the whole file in binary mode so no byte is translated; a file that cannot be opened gives
// an empty vector, which is still replayed.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class FuzzReplay : public ::testing::TestWithParam<Target> {
 protected:
  // Runs before every target's test, so a broken check throws BrokenInvariant and the loop below
  // can record it as a failure for that input only.
  void SetUp() override { ThrowOnFailure(); }
};

TEST_P(FuzzReplay, EveryCorpusAndRegressionInputKeepsEveryInvariant) {
  const Target& target = GetParam();
  const std::vector<std::filesystem::path> inputs = InputsOf(target.name);
  // With no inputs the loop would pass without checking anything, so an empty folder is a failure.
  ASSERT_FALSE(inputs.empty()) << "no corpus for " << target.name;
  for (const std::filesystem::path& input : inputs) {
    // Attaches the input's path to any failure inside this iteration.
    SCOPED_TRACE(input.string());
    const std::vector<std::uint8_t> bytes = ReadBytes(input);
    try {
      // A nonzero return fails only this input; the loop goes on to the next file.
      EXPECT_EQ(target.body(bytes.data(), bytes.size()), 0);
    } catch (const BrokenInvariant& broken) {
      // ADD_FAILURE records the broken invariant's text and lets the remaining inputs still run.
      ADD_FAILURE() << broken.what;
    }
  }
}

// Names each instance after its target, e.g.
// Targets/FuzzReplay.EveryCorpusAndRegressionInputKeepsEveryInvariant/register_text.
std::string TargetName(const ::testing::TestParamInfo<Target>& target) {
  return target.param.name;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(kTargets), TargetName);

// The checks can fail: a state no pass may leave is caught.
TEST(FuzzInvariants, AStateOutsideTheMachineIsCaught) {
  ThrowOnFailure();
  testing::TestEngine test;
  test.Start();
  // A clean, started engine must pass the check first, so each later throw comes from the single
  // change made just before it.
  test.state.NoteLoopState(LoopState::KeyInHand);
  EXPECT_NO_THROW(CheckAfterPass(test.engine, false));

  // Each corruption is undone before the next one, so every expected throw has exactly one cause.
  NumberEntryForTest::SetTxState(test.entry, static_cast<TxState>(7));
  EXPECT_THROW(CheckAfterPass(test.engine, false), BrokenInvariant);
  NumberEntryForTest::SetTxState(test.entry, TxState::NoOperation);
  ReceiptWriter::SetSaleOpenForTest(test.receipt, true);
  EXPECT_THROW(CheckAfterPass(test.engine, false), BrokenInvariant);
  ReceiptWriter::SetSaleOpenForTest(test.receipt, false);
  // This one is checked with the second argument true, unlike the two checks before it.
  test.panel.Scontrino.Caption = "\n";
  EXPECT_THROW(CheckAfterPass(test.engine, true), BrokenInvariant);
}

}  // namespace
}  // namespace tillview::fuzz
