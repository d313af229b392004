#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace regilink::testing {

// A register at the far end of a pseudo-terminal: the test holds the master side, the library
// opens the slave side as its serial device.
class PtyRegister {
 public:
  PtyRegister();
  ~PtyRegister();
  PtyRegister(const PtyRegister&) = delete;
  PtyRegister& operator=(const PtyRegister&) = delete;

  const std::string& DevicePath() const { return slavePath_; }

  // Sends bytes to the PC, all of them.
  void Send(std::string_view bytes);
  // What the PC wrote: waits up to `limit` until `count` bytes have come, and returns what came.
  std::string Receive(std::size_t count, std::chrono::milliseconds limit);
  // What the PC wrote: waits up to `limit` until what came ends with `ending`.
  std::string ReceiveUntil(std::string_view ending, std::chrono::milliseconds limit);
  // The register goes away: the master side is closed, the slave side hangs up.
  void HangUp();

 private:
  template <typename Done>
  std::string ReceiveWhile(Done done, std::chrono::milliseconds limit);

  int master_ = -1;
  std::string slavePath_;
};

}  // namespace regilink::testing
