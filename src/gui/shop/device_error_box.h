#pragma once

#include <QString>

#include "ports/open_failure.h"

class QWidget;

namespace tillview {

// How the user left the device-error box.
enum class DeviceErrorChoice {
  kEnd,             // OK: the program ends
  kStartOnNewPort,  // a port was chosen and written to the settings file
};

// The message box of a link that cannot be opened: the caption and text as the program gives
// them ("COM2Device Error !"); under them, why the port would not open and what to do, in plain
// words, and a button that opens the port chooser, which Enter chooses (Escape closes the box, as
// OK does; OK is the default when no port can be chosen). A chooser
// that is cancelled comes back to the box. A port held by another Tillview of this user's offers
// to bring that one to the front, after which this program ends.
DeviceErrorChoice ShowDeviceErrorBox(QWidget* parent, const QString& caption, const QString& text,
                                     const OpenFailure& failure, const SerialPortRoots& roots);

}  // namespace tillview
