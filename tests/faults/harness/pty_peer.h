#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace tillview::harness {

// The register's end of a serial line, played on the master side of a pseudo-terminal. Tillview
// reaches it under a stable name, as it reaches a USB adapter by its /dev/serial/by-id name: a
// symbolic link that points at the slave side of whichever pseudo-terminal is plugged in. Unplug
// removes the name, as udev removes an adapter's by-id name when it is pulled out, and closes the
// master side, so the slave side hangs up and its device node goes away; Plug makes a fresh
// pseudo-terminal and points the name at it.
class PtyPeer {
 public:
  PtyPeer();  // plugged in
  ~PtyPeer();
  PtyPeer(const PtyPeer&) = delete;
  PtyPeer& operator=(const PtyPeer&) = delete;

  // The name for REGILINK_COM<n>.
  const std::filesystem::path& Path() const { return name_; }

  void Plug();
  void Unplug();
  bool Plugged() const { return master_ >= 0; }
  // The register's end of the line, readable when the PC has written; -1 while unplugged.
  int Descriptor() const { return master_; }

  // Whether the PC has opened the slave side and set its line up (echo off): only then do the
  // bytes sent reach it as they are.
  bool PcAttached() const;
  // Whether the PC, once attached, has closed the slave side again.
  bool PcGone() const;

  // Sends all of the bytes, waiting while the line's buffer is full.
  void Send(std::string_view bytes);
  // Sends the bytes one at a time at the pace of a serial line, the first at `start` and each
  // following one `perCharacter` later. Returns when the last one is written.
  void SendPaced(std::string_view bytes, std::chrono::steady_clock::time_point start,
                 std::chrono::nanoseconds perCharacter);
  // What the PC wrote since the last call, without waiting.
  std::string TakeReceived();
  // Waits up to `limit` for something the PC writes; returns what came (empty when nothing).
  std::string WaitForReceived(std::chrono::milliseconds limit);

 private:
  std::filesystem::path folder_;
  std::filesystem::path name_;
  int master_ = -1;
};

// One character at 9600 baud with 8 data bits, no parity and one stop bit: ten bits.
inline constexpr std::chrono::nanoseconds kCharacterTimeAt9600{10'000'000'000 / 9600};

}  // namespace tillview::harness
