#pragma once

#include <string>
#include <string_view>

namespace ecrsim {

// The register's end of the serial line: a device, or the master side of a pseudo-terminal
// whose slave side the PC opens.
class RegisterLine {
 public:
  // Makes a pseudo-terminal pair. The slave side is kept open here too, so that the PC may
  // close and reopen it without this end seeing a hang-up; it is set to raw mode at once, so
  // that nothing is echoed before the PC opens it.
  static RegisterLine PseudoTerminal();
  // Makes a pseudo-terminal pair whose slave side is left to the PC: PcAttached tells when the PC
  // has opened it and set it up, so that nothing is sent before it listens.
  static RegisterLine PseudoTerminalAwaitingPc();
  // Opens a serial device at 9600 baud, 8N1, for this program alone.
  static RegisterLine Device(const std::string& path);

  RegisterLine(RegisterLine&& other) noexcept;
  RegisterLine& operator=(RegisterLine&&) = delete;
  ~RegisterLine();

  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  // The device the PC opens (the slave side of a pseudo-terminal).
  const std::string& PcSide() const { return pcSide_; }
  // Whether the PC has opened the slave side of a pseudo-terminal and set it to raw mode.
  bool PcAttached() const;
  // Why the line could not be opened.
  const std::string& Problem() const { return problem_; }

  // Sends all of the bytes, waiting up to a second for room. False when the PC does not take
  // them.
  bool Send(std::string_view bytes);

 private:
  RegisterLine() = default;

  int fd_ = -1;
  bool exclusive_ = false;  // a serial device opened for this program alone
  int heldSlave_ = -1;
  std::string pcSide_;
  std::string problem_;
};

}  // namespace ecrsim
