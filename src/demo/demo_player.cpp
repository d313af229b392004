#include "demo/demo_player.h"

#include "demo/demo_script.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "panel/panel.h"
#include "readers/field_reader.h"
#include "readers/number_text.h"
#include "readers/shop_file.h"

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

Demonstration::Demonstration(Panel& panel, Host& host, std::filesystem::path shopFolder,
                             StrikeKeys strikeKeys)
    : panel_(panel),
      host_(host),
      shopFolder_(std::move(shopFolder)),
      strikeKeys_(std::move(strikeKeys)) {}

bool Demonstration::OpenScript() {
  const ShopFileText script = ReadShopFile(shopFolder_ / kDemoFileName, kLargestScript);
  if (!script.bytes) {
    demoFile_.reset();
    return false;
  }
  demoFile_.emplace(*script.bytes);
  return true;
}

void Demonstration::Stop() {
  demoFile_.reset();
  demoRunning_ = false;
  panel_.BannerVisible = false;
}

void Demonstration::Start() {
  if (!OpenScript()) {
    Stop();
    return;
  }
  demoNextTime_ = static_cast<float>(host_.TimeOfDay());
  demoRunning_ = true;
  panel_.BannerVisible = true;
  panel_.Pubblicita.BackColor = kBannerYellow;
  panel_.Pubblicita.ForeColor = kBannerBlue;
  panel_.Pubblicita.Visible = true;
}

// The time of day after which the next field plays, on the clock of `now`: a due time more than
// the longest pause ahead was set before midnight.
float Demonstration::NextFieldTime(double now) const {
  float due = demoNextTime_;
  if (due - now > kLongestPause) {
    due -= static_cast<float>(kSecondsPerDay);
  }
  return due;
}

bool Demonstration::NextFieldIsDue(double now) {
  demoNextTime_ = NextFieldTime(now);
  return now > demoNextTime_;  // equal is not enough
}

// The script starts over at its end; one that yields nothing even then stops the demonstration.
bool Demonstration::ReadNextField(std::string& field) {
  if (!demoFile_ || (AtEndOfData(*demoFile_) && (!OpenScript() || AtEndOfData(*demoFile_)))) {
    return false;
  }
  return ReadField(*demoFile_, field);
}

void Demonstration::PlayField(double now) {
  switch (DemoCommandOf(demoCommand_)) {
    case DemoCommand::kPause: {
      const double pause = std::clamp(DecimalValue(demoArgument_), 0.0, kLongestPause);
      demoNextTime_ = static_cast<float>(now + pause);
      break;
    }
    case DemoCommand::kKeys:
      strikeKeys_(demoArgument_);
      break;
    case DemoCommand::kMessage:
      panel_.Pubblicita.Text = demoArgument_;
      break;
    case DemoCommand::kNone:
      break;
  }
}

void Demonstration::Step() {
  const double now = host_.TimeOfDay();
  if (!NextFieldIsDue(now)) {
    return;
  }
  std::string field;
  if (!ReadNextField(field)) {
    Stop();
    return;
  }
  SplitDemoField(field, demoCommand_, demoArgument_);
  PlayField(now);
}

void Demonstration::Toggle() {
  if (demoRunning_) {
    Stop();
  } else {
    Start();
  }
}

double Demonstration::SecondsUntilStep() const {
  const double now = host_.TimeOfDay();
  const double due = NextFieldTime(now);
  if (now > due) {
    return 0.0;
  }
  return due - now + kStepMargin;
}

}  // namespace tillview
