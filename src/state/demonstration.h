#pragma once

#include <optional>
#include <sstream>
#include <string>

namespace tillview {

// The demonstration: whether it plays, its script while it is open, the time of day after which
// its next field plays, and the field in hand. Only the demonstration's player (src/demo) changes
// them; everyone else reads.
class Demonstration {
 public:
  bool DemoRunning() const { return demoRunning_; }
  // The script while it is open, read whole when the demonstration starts (and again at its
  // end), so that a named pipe or a device in the shop folder cannot hang the panel.
  const std::optional<std::istringstream>& DemoFile() const { return demoFile_; }
  float DemoNextTime() const { return demoNextTime_; }
  const std::string& DemoCommand() const { return demoCommand_; }
  const std::string& DemoArgument() const { return demoArgument_; }

 private:
  friend class DemoPlayer;

  bool demoRunning_ = false;
  std::optional<std::istringstream> demoFile_;
  float demoNextTime_ = 0.0F;
  std::string demoCommand_;
  std::string demoArgument_;
};

}  // namespace tillview
