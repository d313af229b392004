/*
 * Runs the Tillview engine without a window. It prepares a shop folder, points the register
 * library at a device through REGILINK_COM2, and acts as the engine's host. The engine's main loop
 * calls WaitForEvents, which sleeps in poll on the library's descriptor and on an eventfd that
 * Wake signals. It then calls PumpEvents, which runs the test's onPump hook, delivers queued panel
 * clicks and throws Stopped once RunUntil's condition holds. kPolling puts FourFunctionsOnly
 * between engine and library, so the engine gets no wait descriptor.
 */
#include "headless_tillview.h"

#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <system_error>
#include <vector>

#include "core/main_loop.h"
#include "core/panel_events.h"
#include "four_functions_only.h"
#include "journal/shop_journal.h"
#include "link/library_link.h"
#include "link/link.h"

namespace tillview::harness {
namespace {

// RunUntil's end, thrown from the event pump.
struct Stopped {};

int MillisecondsUntil(Host::Clock::time_point when) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Host::Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

}  // namespace

HeadlessTillview::HeadlessTillview(const std::string& device,
                                   const std::map<std::string, std::string>& shopFiles,
                                   WaitPath path)
    : HeadlessTillview(device, HeadlessShop{shopFiles, {}, false, path}) {}

HeadlessTillview::HeadlessTillview(const std::string& device, const HeadlessShop& shop) {
  if (!shop.folder.empty()) {
    folder_ = shop.folder;
    ownFolder_ = false;
  } else if (char folder[] = "/tmp/tillview-shop-XXXXXX"; mkdtemp(folder) != nullptr) {
    // A temporary folder made here is removed by the destructor; a folder the caller passes in is
    // left in place.
    folder_ = folder;
  }
  for (const auto& [name, content] : shop.files) {
    std::ofstream(folder_ / name, std::ios::binary) << content;
  }
  // Set before the library is loaded, and removed again in the destructor.
  setenv("REGILINK_COM2", device.c_str(), 1);
  library_ = LoadRegisterLink(loadProblem_);
  if (shop.path == WaitPath::kPolling) {
    link_ = std::make_unique<FourFunctionsOnly>(*library_);
  }
  engine_ = std::make_unique<Engine>(link_ ? *link_ : *library_, *this, folder_);
  wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (shop.journal) {
    journal_ = journal::OpenShopJournal(
        folder_, [this](const std::string& words) { engine_->panel.JournalStatus = words; },
        std::cerr);
    engine_->UseJournal(journal_.get());
  }
}

HeadlessTillview::~HeadlessTillview() {
  // The resets run in order of dependence: the engine was given the journal's pointer and a link,
  // and the forwarding link refers to the library.
  library_->Close(0);
  engine_.reset();
  journal_.reset();
  link_.reset();
  library_.reset();
  close(wake_);
  unsetenv("REGILINK_COM2");
  if (ownFolder_) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

bool HeadlessTillview::Start() {
  StartUp(*engine_);
  try {
    OpenLink(*engine_);
  } catch (const ProgramEnded&) {
    return false;
  }
  return true;
}

ReceivedItem HeadlessTillview::RunPass() {
  return tillview::RunPass(*engine_);
}

bool HeadlessTillview::RunUntil(const std::function<bool()>& done,
                                std::chrono::milliseconds limit) {
  stopAt_ = Clock::now() + limit;
  // The lambda holds `done` by reference, so it is cleared before returning; the deadline can also
  // end a pass from within PumpEvents.
  stopWhen_ = [&] { return done() || Clock::now() >= *stopAt_; };
  try {
    while (!stopWhen_()) {
      tillview::RunPass(*engine_);
    }
  } catch (const Stopped&) {
  }
  stopWhen_ = nullptr;
  stopAt_.reset();
  return done();
}

void HeadlessTillview::Wake() {
  const std::uint64_t one = 1;
  // Adds one to the eventfd counter, making its descriptor readable for a poll in Sleep that is
  // running now or comes next.
  [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
}

void HeadlessTillview::PumpEvents() {
  ++pumps_;
  // What happened since the last pump (a click the caller makes now included) is taken now.
  if (onPump) {
    // onPump runs first and may throw to end the loop, as the flood harness does.
    onPump();
  }
  if (!clicks_.empty()) {
    StrikePanelKey(*engine_, clicks_);
    clicks_.clear();
  }
  if (demoClicked_) {
    demoClicked_ = false;
    ClickDemoLabel(*engine_);
  }
  if (stopWhen_ && stopWhen_()) {
    throw Stopped{};
  }
}

bool HeadlessTillview::WaitForEvents(int descriptor, std::optional<Clock::time_point> deadline) {
  if (!EventPending()) {
    Sleep(descriptor, deadline);
  }
  // Always returns true; the sleep is skipped when a click or another event is already waiting.
  PumpEvents();
  return true;
}

bool HeadlessTillview::EventPending() const {
  return !clicks_.empty() || demoClicked_ || (eventPending && eventPending()) ||
         (stopWhen_ && stopWhen_());
}

void HeadlessTillview::Sleep(int descriptor, std::optional<Clock::time_point> deadline) {
  std::optional<Clock::time_point> until = deadline;
  bool cutShort = false;
  for (const std::optional<Clock::time_point> bound :
       {stopAt_, longestSleep ? std::optional(Clock::now() + *longestSleep) : std::nullopt}) {
    // The earliest of the engine's deadline, RunUntil's stop time and now plus longestSleep wins:
    // with a deadline 1 s away and longestSleep 250 ms, poll waits 250 ms.
    if (bound && (!until || *bound < *until)) {
      until = bound;
      cutShort = true;
    }
  }
  std::vector<pollfd> watched{{descriptor, POLLIN, 0}, {wake_, POLLIN, 0}};
  if (alsoWatch) {
    watched.push_back({alsoWatch(), POLLIN, 0});
  }
  const int ready = poll(watched.data(), watched.size(), until ? MillisecondsUntil(*until) : -1);
  if (ready == 0 && cutShort) {
    // Counts only timeouts where a harness bound, not the engine's own deadline, set the wait.
    ++sleepsCutShort_;
  }
  std::uint64_t wakes = 0;
  // Reading the eventfd resets its counter, so a past Wake does not keep later polls awake; with
  // nothing written, the non-blocking read fails at once.
  [[maybe_unused]] const ssize_t taken = read(wake_, &wakes, sizeof wakes);
}

void HeadlessTillview::ShowMessage(std::string_view /*caption*/, std::string_view /*text*/) {}

void HeadlessTillview::EndProcess() {
  throw ProgramEnded{};
}

double HeadlessTillview::TimeOfDay() {
  return LocalTimeOfDay();
}

}  // namespace tillview::harness
