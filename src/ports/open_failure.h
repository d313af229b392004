#pragma once

#include <cstdint>
#include <string>

#include "ports/serial_ports.h"

namespace tillview {

// A port that the register-interface library would not open.
struct OpenFailure {
  std::string portName;            // as the program named it: "COM2"
  std::int32_t status = 0;         // EcrOpen's return code, REGILINK_E...
  std::string libraryProblem;      // why the library itself could not be loaded, or ""
  bool portOnCommandLine = false;  // --port named the device for this run
};

// Why the port could not be opened and what to do about it, in plain words, for the user who
// sees the device error: which device the port stands for and where that was set; then for a
// permission error the device's group and the command that adds the user to it, for a port in
// use the programs that hold it, for a missing device the serial ports that exist.
std::string ExplainOpenFailure(const OpenFailure& failure, const SerialPortRoots& roots);

}  // namespace tillview
