#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "blocking_passes.h"
#include "core/engine.h"
#include "journal/shop_journal.h"
#include "mirror_for_test.h"
#include "state/host.h"
#include "state/journal.h"
#include "state/register_link.h"

namespace tillview::harness {

// Thrown by EndProcess, so that the caller sees the program end instead of the process ending.
struct ProgramEnded {};

// How the engine waits for the register: as the program does with our library, sleeping on its
// wait descriptor; or polling, as with another vendor's library of the four functions alone (the
// library is then seen without its extension).
enum class WaitPath { kEventDriven, kPolling };

inline const char* NameOf(WaitPath path) {
  return path == WaitPath::kEventDriven ? "EventDriven" : "Polling";
}

// The shop folder a HeadlessTillview works in, and how its engine waits.
struct HeadlessShop {
  std::map<std::string, std::string> files;  // name -> content, written at the start
  std::filesystem::path folder;              // none: a fresh folder, removed at the end
  bool journal = false;                      // keep the shop's journal there, as the program does
  WaitPath path = WaitPath::kEventDriven;
};

// Tillview's engine without its windows, pass by pass: the register-interface library is loaded
// as the program loads it (libregilink.so.1 beside the program), on COM2, which REGILINK_COM2
// points at `device`; the working folder is a fresh folder holding `shopFiles` (name -> content).
// The event pump runs `onPump`, then takes the clicks queued with Click (also those that `onPump`
// queues), as the program takes a click on the panel.
//
// On the event-driven path the host sleeps as the program's window toolkit does: until the
// library's descriptor is readable, the deadline of a timed duty passes, Wake is called (from any
// thread: a user-interface event), or `alsoWatch` names a descriptor that becomes readable (the
// far end of the line, played by the test in this thread); it does not sleep while clicks are
// queued or `eventPending` holds.
class HeadlessTillview : public BlockingHost {
 public:
  explicit HeadlessTillview(const std::string& device,
                            const std::map<std::string, std::string>& shopFiles = {},
                            WaitPath path = WaitPath::kEventDriven);
  HeadlessTillview(const std::string& device, const HeadlessShop& shop);
  ~HeadlessTillview() override;
  HeadlessTillview(const HeadlessTillview&) = delete;
  HeadlessTillview& operator=(const HeadlessTillview&) = delete;

  // Why the library could not be loaded; empty when it was.
  const std::string& LoadProblem() const { return loadProblem_; }

  // What the panel's first activation does before it enters the main loop: StartUp and
  // OpenLink. False when the link could not be opened (the program would end).
  bool Start();
  // One pass of the main loop: the item it handled, as it left it.
  ReceivedItem RunPass();
  // Runs passes until `done` holds, looked at after every pass and every event pump, and before
  // every sleep; gives up after `limit`. True when `done` holds.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
  // Keys clicked on the panel, taken at the next event pump.
  void Click(std::string_view keys) { clicks_ += keys; }
  // Clicks the panel's Demo label at the next event pump.
  void ClickDemo() { demoClicked_ = true; }
  // Ends a sleep at once, as an event from another thread does. Safe from any thread.
  void Wake();

  Engine& TheEngine() { return *engine_; }
  const std::filesystem::path& Folder() const { return folder_; }
  MirrorState& State() { return MirrorForTest::State(engine_->mirror); }
  const MirrorState& State() const { return engine_->mirror.State(); }
  const Panel& Shown() const { return engine_->panel; }
  // The shop's journal, when the shop keeps one.
  journal::ShopJournal* ShopJournal() { return journal_.get(); }
  long Pumps() const { return pumps_; }
  // The newest line of the receipt window, as the window shows it.
  const ReceiptMirror& Receipt() const { return engine_->mirror.Receipt(); }
  const std::string& NewestReceiptLine() const {
    return engine_->mirror.Receipt().ReceiptLines().back();
  }
  // Whether the engine sleeps on the library's wait descriptor.
  bool Sleeps() const { return engine_->link.WaitDescriptor() >= 0; }
  // Sleeps that `longestSleep` ended before anything woke them.
  long SleepsCutShort() const { return sleepsCutShort_; }

  std::function<void()> onPump;
  std::function<int()> alsoWatch;
  std::function<bool()> eventPending;
  // A sleep never lasts longer than this; none: as long as nothing wakes it.
  std::optional<std::chrono::milliseconds> longestSleep;

  void PumpEvents() override;
  bool WaitForEvents(int descriptor, std::optional<Clock::time_point> deadline) override;
  void ShowMessage(std::string_view caption, std::string_view text) override;
  [[noreturn]] void EndProcess() override;
  double TimeOfDay() override;

 private:
  bool EventPending() const;
  void Sleep(int descriptor, std::optional<Clock::time_point> deadline);

  std::filesystem::path folder_;
  bool ownFolder_ = true;
  std::unique_ptr<journal::ShopJournal> journal_;
  std::string loadProblem_;
  std::unique_ptr<RegisterLink> library_;
  std::unique_ptr<RegisterLink> link_;  // the library, or the library seen without extensions
  std::unique_ptr<Engine> engine_;
  std::string clicks_;
  bool demoClicked_ = false;
  long pumps_ = 0;
  long sleepsCutShort_ = 0;
  int wake_ = -1;  // an eventfd
  std::function<bool()> stopWhen_;
  std::optional<Clock::time_point> stopAt_;
};

}  // namespace tillview::harness
