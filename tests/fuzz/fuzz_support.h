#pragma once

// What the fuzz targets share: a host and a register that live in memory, a scratch folder for
// the data files, and the checks that every state the engine reaches must pass.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "blocking_passes.h"
#include "core/engine.h"
#include "scripted_link.h"
#include "state/host.h"

namespace tillview::fuzz {

// A broken invariant. Fuzzing aborts, so that libFuzzer keeps the input; the replay test throws
// BrokenInvariant instead, so that it can name the input and go on with the next.
[[noreturn]] void Fail(const std::string& what);
void Require(bool condition, const char* what);
void ThrowOnFailure();

struct BrokenInvariant {
  std::string what;
};

// The entry point of each target, shared by libFuzzer and the replay test.
using TargetFunction = int (*)(const std::uint8_t* data, std::size_t size);
int RegisterTextOneInput(const std::uint8_t* data, std::size_t size);
int DataFilesOneInput(const std::uint8_t* data, std::size_t size);
int DemoScriptOneInput(const std::uint8_t* data, std::size_t size);
int FieldReaderOneInput(const std::uint8_t* data, std::size_t size);

// The host: no events of its own; the clock is the fuzz target's; ending the program is a fault,
// since nothing the register sends or a data file holds may end it.
class FuzzHost : public BlockingHost {
 public:
  void PumpEvents() override;
  void ShowMessage(std::string_view caption, std::string_view text) override;
  [[noreturn]] void EndProcess() override;
  double TimeOfDay() override { return now; }

  // A click during the pump: these keys are queued as a click on the panel queues them.
  Engine* engine = nullptr;
  std::string clickKeys;
  bool clickDue = false;
  double now = 36000.0;
};

// The scripted register of the tests, with every call checked against the library's contract:
// reads with mode 160 or 176 and the whole buffer on the open link's handle, writes of 0 to 100
// keys with the rest of the buffer blank. Like the library, it ends a wait asked with keys
// waiting at once when nothing arrives, and the clock moves on at every read. Nothing grows with
// the number of passes but the count of keys written.
class FuzzLink : public testing::ScriptedLink {
 public:
  explicit FuzzLink(FuzzHost& host);

  // The clock moves by this much on every read, as the library's short wait takes time.
  double secondsPerRead = 0.0;

  std::int32_t Open(char* port, std::int32_t* handle, std::int32_t speed) override;
  std::int32_t Close(std::int32_t handle) override;
  std::int32_t Read(std::int32_t* mode, std::int32_t* handle, std::int32_t* length,
                    char* buffer) override;
  std::int32_t Write(std::int32_t* status, std::int32_t* handle, std::int32_t length,
                     char* buffer) override;

  std::size_t keysWritten = 0;
  std::size_t reads = 0;
  std::string lastPort;

 private:
  FuzzHost& host_;
};

// A folder of this process's own for data files, removed when the process ends.
const std::filesystem::path& ScratchFolder();
// Writes the file byte for byte (creating or truncating it).
void WriteFile(const std::filesystem::path& path, std::string_view content);

// The input split at line feeds; the last piece may be empty.
std::vector<std::string_view> SplitLines(std::string_view input);

// What holds after every pass of the main loop, whatever the register sent; the receipt window
// is checked after a pass that took a print line.
void CheckAfterPass(const Engine& engine, bool printLineTaken);

// The table in use: codes begin with a digit 1 to 9, entries past ArtCount are still zero.
void CheckArticleTable(const ArticleTable& table);

}  // namespace tillview::fuzz
