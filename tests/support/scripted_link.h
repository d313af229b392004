#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "state/register_link.h"

namespace tillview::testing {

// A register that answers reads from a script and records everything written to it.
// Each scripted read either ends the wait with a text (mode 0) or reports nothing ready (the
// mode comes back unchanged). With the script used up, a read ends the wait with nothing.
class ScriptedLink : public RegisterLink {
 public:
  struct ScriptedRead {
    bool endsWait = true;
    std::string text;
    std::optional<std::int32_t> length;  // the length reported; none means the text's own
  };

  // The register sends `text` on the next read that ends a wait.
  void Deliver(std::string text);
  // The next `count` reads report nothing ready.
  void NothingReady(int count);
  // The next read ends the wait reporting `length` characters of `text` (may lie).
  void DeliverWithLength(std::string text, std::int32_t length);

  std::int32_t Open(char* port, std::int32_t* handle, std::int32_t speed) override;
  std::int32_t Close(std::int32_t handle) override;
  std::int32_t Read(std::int32_t* mode, std::int32_t* handle, std::int32_t* length,
                    char* buffer) override;
  std::int32_t Write(std::int32_t* status, std::int32_t* handle, std::int32_t length,
                     char* buffer) override;

  // What the program did.
  std::vector<std::string> openedPorts;  // the 100-byte port buffers handed to Open
  std::vector<std::int32_t> openSpeeds;
  std::vector<std::int32_t> closedHandles;
  std::vector<std::string> writes;  // the first `length` characters of each write
  std::vector<std::int32_t> writeLengths;
  std::vector<std::int32_t> readModes;  // the mode handed to each Read

  // What Open stores in the handle.
  std::int32_t handleToGive = 7;

  // Everything written, joined in order.
  std::string AllWritten() const;
  bool ScriptUsedUp() const { return script_.empty(); }

 private:
  std::deque<ScriptedRead> script_;
};

}  // namespace tillview::testing
