#include "demo/demo_player.h"

#include "demo/demo_script.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "link/link.h"
#include "panel/panel.h"
#include "readers/field_reader.h"
#include "readers/number_text.h"
#include "readers/shop_file.h"
#include "state/engine.h"

namespace tillview {
namespace {

constexpr double kSecondsPerDay = 86400.0;
// The time of day wraps at midnight, so a due time more than half a day ahead can only mean that
// the clock has wrapped since the pause began. Pauses are held below that.
constexpr double kLongestPause = kSecondsPerDay / 2.0;
// How far past its time a wait that sleeps until the next field wakes: a field plays strictly
// after its time.
constexpr double kStepMargin = 0.0001;

constexpr Color kBannerYellow = Color::FromRgb(255, 255, 0);
constexpr Color kBannerBlue = Color::FromRgb(0, 0, 128);

// A script is read whole: one far longer than any demonstration is refused unread.
constexpr std::size_t kLargestScript = 16 * 1024 * 1024;

bool OpenScript(Engine& engine) {
  const ShopFileText script = ReadShopFile(engine.workFolder / kDemoFileName, kLargestScript);
  if (!script.bytes) {
    engine.state.DemoFile.reset();
    return false;
  }
  engine.state.DemoFile.emplace(*script.bytes);
  return true;
}

void StopDemo(Engine& engine) {
  engine.state.DemoFile.reset();
  engine.state.DemoRunning = false;
  engine.panel.BannerVisible = false;
}

void StartDemo(Engine& engine) {
  if (!OpenScript(engine)) {
    StopDemo(engine);
    return;
  }
  engine.state.DemoNextTime = static_cast<float>(engine.host.TimeOfDay());
  engine.state.DemoRunning = true;
  engine.panel.BannerVisible = true;
  engine.panel.Pubblicita.BackColor = kBannerYellow;
  engine.panel.Pubblicita.ForeColor = kBannerBlue;
  engine.panel.Pubblicita.Visible = true;
}

// The time of day after which the next field plays, on the clock of `now`: a due time more than
// the longest pause ahead was set before midnight.
float NextFieldTime(const MirrorState& state, double now) {
  float due = state.DemoNextTime;
  if (due - now > kLongestPause) {
    due -= static_cast<float>(kSecondsPerDay);
  }
  return due;
}

bool NextFieldIsDue(MirrorState& state, double now) {
  state.DemoNextTime = NextFieldTime(state, now);
  return now > state.DemoNextTime;  // equal is not enough
}

// The script starts over at its end; one that yields nothing even then stops the demonstration.
bool ReadNextField(Engine& engine, std::string& field) {
  std::optional<std::istringstream>& script = engine.state.DemoFile;
  if (!script || (AtEndOfData(*script) && (!OpenScript(engine) || AtEndOfData(*script)))) {
    return false;
  }
  return ReadField(*script, field);
}

void PlayField(Engine& engine, double now) {
  MirrorState& state = engine.state;
  switch (DemoCommandOf(state.DemoCommand)) {
    case DemoCommand::kPause: {
      const double pause = std::clamp(DecimalValue(state.DemoArgument), 0.0, kLongestPause);
      state.DemoNextTime = static_cast<float>(now + pause);
      break;
    }
    case DemoCommand::kKeys:
      QueueStruckKeys(engine, state.DemoArgument);
      break;
    case DemoCommand::kMessage:
      engine.panel.Pubblicita.Text = state.DemoArgument;
      break;
    case DemoCommand::kNone:
      break;
  }
}

}  // namespace

void ToggleDemo(Engine& engine) {
  if (engine.state.DemoRunning) {
    StopDemo(engine);
  } else {
    StartDemo(engine);
  }
}

double SecondsUntilDemoStep(Engine& engine) {
  const double now = engine.host.TimeOfDay();
  const double due = NextFieldTime(engine.state, now);
  if (now > due) {
    return 0.0;
  }
  return due - now + kStepMargin;
}

void DemoStep(Engine& engine) {
  MirrorState& state = engine.state;
  const double now = engine.host.TimeOfDay();
  if (!NextFieldIsDue(state, now)) {
    return;
  }
  std::string field;
  if (!ReadNextField(engine, field)) {
    StopDemo(engine);
    return;
  }
  SplitDemoField(field, state.DemoCommand, state.DemoArgument);
  PlayField(engine, now);
}

}  // namespace tillview
