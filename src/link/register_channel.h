#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "regilink.h"
#include "state/fixed_text.h"
#include "state/register_link.h"

namespace tillview {

// The library's buffers for EcrOpen, EcrRead and EcrWrite: 100 characters, unterminated.
inline constexpr std::size_t kBufferSize = REGILINK_BUFFER_SIZE;

// The register channel: the library, the handle of the open link, and the buffers, modes and
// lengths that the library's calls read and write in place. Only these calls change them, and
// only the link (Link) makes the calls; everyone else reads.
class RegisterChannel {
 public:
  explicit RegisterChannel(RegisterLink& library) : library_(library) {}
  RegisterChannel(const RegisterChannel&) = delete;
  RegisterChannel& operator=(const RegisterChannel&) = delete;

  // EcrOpen of `port` (the name and a NUL, padded with blanks) at `speed`: the library's return
  // code. The handle is negative when the library refused the port.
  std::int32_t Open(std::string_view port, std::int32_t speed);

  // Forgets the handle and closes every link of the library (EcrClose with 0).
  void Close();

  // One EcrWrite of `keys`, at most one buffer of them: the library's return code.
  std::int32_t Write(std::string_view keys);

  // One EcrRead, with the mode that ends the wait at once when `keysPending`: the library's
  // return code.
  std::int32_t Read(bool keysPending);

  // Whether the last read ended the wait.
  bool WaitOver() const { return readMode_ == REGILINK_WAIT_OVER; }

  // What the read that ended the wait brought: ReadLength characters of RxBuffer, nothing for a
  // length the library may not report.
  std::string ReceivedText() const;

  // What the open link leads to, and its wait descriptor, as the library's extensions say.
  std::string DeviceName() const { return library_.DeviceName(portHandle_); }
  std::optional<int> WaitDescriptor() const { return library_.WaitDescriptor(portHandle_); }

  std::int32_t PortHandle() const { return portHandle_; }
  const FixedText<kBufferSize>& TxBuffer() const { return txBuffer_; }
  std::int32_t WriteStatus() const { return writeStatus_; }
  std::int32_t WriteLength() const { return writeLength_; }
  std::int32_t ReadMode() const { return readMode_; }
  std::int32_t ReadLength() const { return readLength_; }
  const FixedText<kBufferSize>& RxBuffer() const { return rxBuffer_; }

 private:
  RegisterLink& library_;
  std::int32_t portHandle_ = 0;
  FixedText<kBufferSize> txBuffer_;
  std::int32_t writeStatus_ = 0;
  std::int32_t writeLength_ = 0;
  std::int32_t readMode_ = 0;
  std::int32_t readLength_ = 0;
  FixedText<kBufferSize> rxBuffer_;
};

}  // namespace tillview
