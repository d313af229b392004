#include "headless_tillview.h"

#include <stdlib.h>
#include <time.h>

#include <fstream>
#include <iostream>
#include <system_error>

#include "core/main_loop.h"
#include "core/panel_events.h"
#include "journal/shop_journal.h"
#include "link/library_link.h"
#include "link/link.h"

namespace tillview::harness {

HeadlessTillview::HeadlessTillview(const std::string& device,
                                   const std::map<std::string, std::string>& shopFiles)
    : HeadlessTillview(device, HeadlessShop{shopFiles, {}, false}) {}

HeadlessTillview::HeadlessTillview(const std::string& device, const HeadlessShop& shop) {
  if (!shop.folder.empty()) {
    folder_ = shop.folder;
    ownFolder_ = false;
  } else if (char folder[] = "/tmp/tillview-shop-XXXXXX"; mkdtemp(folder) != nullptr) {
    folder_ = folder;
  }
  for (const auto& [name, content] : shop.files) {
    std::ofstream(folder_ / name, std::ios::binary) << content;
  }
  setenv("REGILINK_COM2", device.c_str(), 1);
  link_ = LoadRegisterLink(loadProblem_);
  engine_ = std::make_unique<Engine>(*link_, *this, folder_);
  if (shop.journal) {
    journal_ = journal::OpenShopJournal(
        folder_, [this](const std::string& words) { engine_->panel.JournalStatus = words; },
        std::cerr);
    engine_->journal = journal_.get();
  }
}

HeadlessTillview::~HeadlessTillview() {
  link_->Close(0);
  engine_.reset();
  journal_.reset();
  link_.reset();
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

void HeadlessTillview::RunPass() {
  tillview::RunPass(*engine_);
}

void HeadlessTillview::PumpEvents() {
  ++pumps_;
  // What happened since the last pump (a click the caller makes now included) is taken now.
  if (onPump) {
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
}

void HeadlessTillview::ShowMessage(std::string_view /*caption*/, std::string_view /*text*/) {}

void HeadlessTillview::EndProcess() {
  throw ProgramEnded{};
}

double HeadlessTillview::TimeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

}  // namespace tillview::harness
