#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "link/register_channel.h"
#include "state/register_link.h"

namespace tillview {

// What the library's return codes say of the register's device. A link not yet opened says
// nothing; an open one is there until EcrRead or EcrWrite returns REGILINK_EHANGUP, and there again
// at the next REGILINK_OK. Other codes say nothing of the device: a library that always returns 0
// leaves it there.
enum class LinkStatus : std::uint8_t { kNotOpened, kPresent, kAway };

// The register-interface boundary, and nothing else: the register channel (the library, its
// handle and buffers), the open link's wait descriptor and what the return codes say of the
// device. What the register sends is classified and interpreted by the mirror; what to do about a
// device that is away (the lamp, refused keys, keys that will not arrive) is for those who read
// Status. Each of the library's functions is called from one member here: Open and the wait
// descriptor from Open, Close from Close, Write from WriteKeys and Read from ReadOnce.
class Link {
 public:
  explicit Link(RegisterLink& library) : channel_(library) {}
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // EcrOpen of `port` ("COM2"; the library gets the name and a NUL, padded with blanks). Returns
  // the library's return code; Opened says whether the library gave a handle. An open link takes
  // its wait descriptor when the library offers one.
  std::int32_t Open(const std::string& port);
  bool Opened() const { return channel_.PortHandle() >= 0; }

  // Forgets the handle and the wait descriptor and closes every link of the library (EcrClose
  // with 0), as before an open and when the program ends.
  void Close();

  // Writes `keys` to the register (EcrWrite, in pieces of at most one buffer), and takes what each
  // return code says of the device.
  void WriteKeys(std::string_view keys);

  // One call of EcrRead, asking with the mode that ends the wait at once when `keysPending`. True
  // when the library ended the wait.
  bool ReadOnce(bool keysPending);

  // The text brought by the read that ended the wait, for the classification.
  std::string TakeReceivedText() const { return channel_.ReceivedText(); }

  LinkStatus Status() const { return status_; }
  // Whether the register's device is away.
  bool RegisterAway() const { return status_ == LinkStatus::kAway; }

  // The open link's wait descriptor, on which the wait for the register sleeps; -1 when the
  // program polls the register instead (no link, a library with the four functions only, or a
  // descriptor that failed).
  int WaitDescriptor() const { return waitDescriptor_; }
  // The descriptor failed: the register is polled from now on.
  void StopWaitingOnDescriptor() { waitDescriptor_ = -1; }

  // What the open link leads to, as the library's extension names it; empty if unknown.
  std::string DeviceName() const { return channel_.DeviceName(); }

  // The channel's fields, as the library's calls left them.
  const RegisterChannel& Channel() const { return channel_; }

 private:
  void NoteStatus(std::int32_t status);

  RegisterChannel channel_;
  LinkStatus status_ = LinkStatus::kNotOpened;
  int waitDescriptor_ = -1;
};

}  // namespace tillview
