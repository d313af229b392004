#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "panel/panel.h"
#include "state/host.h"

namespace tillview {

// The demonstration: whether it plays, its script while it is open, the time of day after which
// its next field plays, and the field in hand; and its banner on the panel, which only it shows,
// hides and writes. Its keys ("tasto") are struck as the panel's keys are, through `strikeKeys`,
// which refuses them as it refuses those.
class Demonstration {
 public:
  using StrikeKeys = std::function<void(std::string_view keys)>;

  Demonstration(Panel& panel, Host& host, std::filesystem::path shopFolder, StrikeKeys strikeKeys);

  bool DemoRunning() const { return demoRunning_; }
  // The script while it is open, read whole when the demonstration starts (and again at its
  // end), so that a named pipe or a device in the shop folder cannot hang the panel.
  const std::optional<std::istringstream>& DemoFile() const { return demoFile_; }
  float DemoNextTime() const { return demoNextTime_; }
  const std::string& DemoCommand() const { return demoCommand_; }
  const std::string& DemoArgument() const { return demoArgument_; }

  // A click on the Demo label: starts the demonstration when it is stopped, stops it otherwise.
  void Toggle();

  // Stops the demonstration: the script is closed and the banner hidden.
  void Stop();

  // Plays the next field of the script once its time has come.
  void Step();

  // Seconds from now until Step plays the next field: 0 when it would play it now. A field plays
  // strictly after its time, so a wait that sleeps this long finds it due. Only while the
  // demonstration runs.
  double SecondsUntilStep() const;

 private:
  bool OpenScript();
  void Start();
  float NextFieldTime(double now) const;
  bool NextFieldIsDue(double now);
  bool ReadNextField(std::string& field);
  void PlayField(double now);

  Panel& panel_;
  Host& host_;
  std::filesystem::path shopFolder_;
  StrikeKeys strikeKeys_;

  bool demoRunning_ = false;
  std::optional<std::istringstream> demoFile_;
  float demoNextTime_ = 0.0F;
  std::string demoCommand_;
  std::string demoArgument_;
};

}  // namespace tillview
