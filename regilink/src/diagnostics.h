#pragma once

#include <string>

namespace regilink {

// Every diagnostic of the library passes through here: a refused open, a hang-up, a device that
// is back, a write the device did not take, a port setting ignored. It is told on standard error in
// one line that begins "regilink: ". Nothing else is printed.
void Diagnose(const std::string& what);

}  // namespace regilink
