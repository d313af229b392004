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

}  // namespace

// The one writer of the demonstration's fields.
class DemoPlayer {
 public:
  static bool OpenScript(Engine& engine) {
    Demonstration& demo = engine.demo;
    const ShopFileText script = ReadShopFile(engine.workFolder / kDemoFileName, kLargestScript);
    if (!script.bytes) {
      demo.demoFile_.reset();
      return false;
    }
    demo.demoFile_.emplace(*script.bytes);
    return true;
  }

  static void Stop(Engine& engine) {
    engine.demo.demoFile_.reset();
    engine.demo.demoRunning_ = false;
    engine.panel.BannerVisible = false;
  }

  static void Start(Engine& engine) {
    if (!OpenScript(engine)) {
      Stop(engine);
      return;
    }
    engine.demo.demoNextTime_ = static_cast<float>(engine.host.TimeOfDay());
    engine.demo.demoRunning_ = true;
    engine.panel.BannerVisible = true;
    engine.panel.Pubblicita.BackColor = kBannerYellow;
    engine.panel.Pubblicita.ForeColor = kBannerBlue;
    engine.panel.Pubblicita.Visible = true;
  }

  // The time of day after which the next field plays, on the clock of `now`: a due time more
  // than the longest pause ahead was set before midnight.
  static float NextFieldTime(const Demonstration& demo, double now) {
    float due = demo.demoNextTime_;
    if (due - now > kLongestPause) {
      due -= static_cast<float>(kSecondsPerDay);
    }
    return due;
  }

  static bool NextFieldIsDue(Demonstration& demo, double now) {
    demo.demoNextTime_ = NextFieldTime(demo, now);
    return now > demo.demoNextTime_;  // equal is not enough
  }

  // The script starts over at its end; one that yields nothing even then stops the
  // demonstration.
  static bool ReadNextField(Engine& engine, std::string& field) {
    std::optional<std::istringstream>& script = engine.demo.demoFile_;
    if (!script || (AtEndOfData(*script) && (!OpenScript(engine) || AtEndOfData(*script)))) {
      return false;
    }
    return ReadField(*script, field);
  }

  static void PlayField(Engine& engine, double now) {
    Demonstration& demo = engine.demo;
    switch (DemoCommandOf(demo.demoCommand_)) {
      case DemoCommand::kPause: {
        const double pause = std::clamp(DecimalValue(demo.demoArgument_), 0.0, kLongestPause);
        demo.demoNextTime_ = static_cast<float>(now + pause);
        break;
      }
      case DemoCommand::kKeys:
        QueueStruckKeys(engine, demo.demoArgument_);
        break;
      case DemoCommand::kMessage:
        engine.panel.Pubblicita.Text = demo.demoArgument_;
        break;
      case DemoCommand::kNone:
        break;
    }
  }

  static void Step(Engine& engine) {
    Demonstration& demo = engine.demo;
    const double now = engine.host.TimeOfDay();
    if (!NextFieldIsDue(demo, now)) {
      return;
    }
    std::string field;
    if (!ReadNextField(engine, field)) {
      Stop(engine);
      return;
    }
    SplitDemoField(field, demo.demoCommand_, demo.demoArgument_);
    PlayField(engine, now);
  }
};

void ToggleDemo(Engine& engine) {
  if (engine.demo.DemoRunning()) {
    DemoPlayer::Stop(engine);
  } else {
    DemoPlayer::Start(engine);
  }
}

void StopDemo(Engine& engine) {
  DemoPlayer::Stop(engine);
}

double SecondsUntilDemoStep(Engine& engine) {
  const double now = engine.host.TimeOfDay();
  const double due = DemoPlayer::NextFieldTime(engine.demo, now);
  if (now > due) {
    return 0.0;
  }
  return due - now + kStepMargin;
}

void DemoStep(Engine& engine) {
  DemoPlayer::Step(engine);
}

}  // namespace tillview
