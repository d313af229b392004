#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "state/register_link.h"

namespace tillview::testing {

// A register that answers reads from a script and records everything written to it, in the
// library's place. Each read takes the next step of the script: it ends the wait with a text
// (mode 0), or reports nothing ready (the mode comes back unchanged), perhaps with a click on the
// panel during the event pump that follows. With the script used up, a read ends the wait with
// nothing, as a quiet register does. The tests and the fuzz targets share it.
//
// Like a library with the four functions alone it offers no wait descriptor, so the program polls
// it, unless a test asks for one: then the descriptor is readable exactly while the next step of
// the script delivers text or reports a new status.
class ScriptedLink : public RegisterLink {
 public:
  ScriptedLink() = default;
  ~ScriptedLink() override;
  ScriptedLink(const ScriptedLink&) = delete;
  ScriptedLink& operator=(const ScriptedLink&) = delete;

  // The register sends `text` on the next read that ends a wait (at most 100 characters reach
  // the buffer).
  void Deliver(std::string text);
  // The next read ends the wait reporting `length` characters of `text`, true or not.
  void DeliverWithLength(std::string text, std::int32_t length);
  // The next `count` reads report nothing ready.
  void NothingReady(int count = 1);
  // The next read reports nothing ready, and `keys` are clicked on the panel in the event pump
  // that follows: onClick gets them.
  void Click(std::string keys);
  // From the next read on, every read and write returns `status`, as the library reports the
  // device away (REGILINK_EHANGUP) or there again (REGILINK_OK); that read reports nothing
  // ready. Before any such step, every call returns REGILINK_OK.
  void ReportFromNowOn(std::int32_t status);

  // The next write finds the device gone: it, and every call after it, return `status`.
  void ReportFromNextWrite(std::int32_t status) { nextWriteStatus_ = status; }

  bool ScriptUsedUp() const { return script_.empty(); }

  // Offers a wait descriptor from now on, as our library does.
  void OfferWaitDescriptor();
  // The descriptor fails: closed behind the program's back, or reporting an error (a pipe whose
  // other end is gone takes its number).
  enum class DescriptorFault { kClosed, kError };
  void BreakWaitDescriptor(DescriptorFault fault);

  // Asked with keys waiting (mode 176), the real library ends a wait in which nothing arrived at
  // once. Off by default: a test scripts every read; on, a step that delivers nothing is kept for
  // a later read.
  bool keysEndTheWait = false;
  std::function<void(const std::string&)> onClick;

  std::int32_t Open(char* port, std::int32_t* handle, std::int32_t speed) override;
  std::int32_t Close(std::int32_t handle) override;
  std::int32_t Read(std::int32_t* mode, std::int32_t* handle, std::int32_t* length,
                    char* buffer) override;
  std::int32_t Write(std::int32_t* status, std::int32_t* handle, std::int32_t length,
                     char* buffer) override;
  std::optional<int> WaitDescriptor(std::int32_t handle) override;

  // What the program did.
  std::vector<std::string> openedPorts;  // the 100-byte port buffers handed to Open
  std::vector<std::int32_t> openSpeeds;
  std::vector<std::int32_t> closedHandles;
  std::vector<std::string> writes;  // the first `length` characters of each write
  std::vector<std::int32_t> writeLengths;
  std::vector<std::int32_t> readModes;  // the mode handed to each Read

  // What Open stores in the handle.
  std::int32_t handleToGive = 7;
  // What the link leads to, as the library's optional extension names it; empty: not named.
  std::string deviceName;
  std::string DeviceName(std::int32_t handle) override;

  // Everything written, joined in order.
  std::string AllWritten() const;

 private:
  enum class Step { Deliver, NothingReady, Click, Status };
  struct ScriptedRead {
    Step step = Step::Deliver;
    std::string text;
    std::optional<std::int32_t> length;  // the length reported; none means the text's own
    std::int32_t status = 0;             // what calls return from a Status step on
  };

  // The descriptor is readable while the script's next step delivers.
  void SignalWhatIsReady();

  std::deque<ScriptedRead> script_;
  std::int32_t status_ = 0;  // what reads and writes return
  std::optional<std::int32_t> nextWriteStatus_;
  int waitDescriptor_ = -1;  // an eventfd, when offered
  bool signalled_ = false;
  bool broken_ = false;
};

}  // namespace tillview::testing
