#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "state/engine.h"
#include "state/host.h"
#include "state/journal.h"
#include "state/register_link.h"

namespace tillview::harness {

// Thrown by EndProcess, so that the caller sees the program end instead of the process ending.
struct ProgramEnded {};

// The shop folder a HeadlessTillview works in.
struct HeadlessShop {
  std::map<std::string, std::string> files;  // name -> content, written at the start
  std::filesystem::path folder;              // none: a fresh folder, removed at the end
  bool journal = false;                      // keep the shop's journal there, as the program does
};

// Tillview's engine without its windows, pass by pass: the register-interface library is loaded
// as the program loads it (libregilink.so.1 beside the program), on COM2, which REGILINK_COM2
// points at `device`; the working folder is a fresh folder holding `shopFiles` (name -> content).
// The event pump runs `onPump`, then takes the clicks queued with Click (also those that `onPump`
// queues), as the program takes a click on the panel.
class HeadlessTillview : public Host {
 public:
  explicit HeadlessTillview(const std::string& device,
                            const std::map<std::string, std::string>& shopFiles = {});
  HeadlessTillview(const std::string& device, const HeadlessShop& shop);
  ~HeadlessTillview() override;
  HeadlessTillview(const HeadlessTillview&) = delete;
  HeadlessTillview& operator=(const HeadlessTillview&) = delete;

  // Why the library could not be loaded; empty when it was.
  const std::string& LoadProblem() const { return loadProblem_; }

  // What the panel's first activation does before it enters the main loop: StartUp and
  // OpenLink. False when the link could not be opened (the program would end).
  bool Start();
  void RunPass();
  // Keys clicked on the panel, taken at the next event pump.
  void Click(std::string_view keys) { clicks_ += keys; }
  // Clicks the panel's Demo label at the next event pump.
  void ClickDemo() { demoClicked_ = true; }

  Engine& TheEngine() { return *engine_; }
  const std::filesystem::path& Folder() const { return folder_; }
  MirrorState& State() { return engine_->state; }
  const MirrorState& State() const { return engine_->state; }
  const Panel& Shown() const { return engine_->panel; }
  long Pumps() const { return pumps_; }
  // The newest line of the receipt window, as the window shows it.
  const std::string& NewestReceiptLine() const { return engine_->state.ReceiptLines.back(); }

  std::function<void()> onPump;

  void PumpEvents() override;
  void ShowMessage(std::string_view caption, std::string_view text) override;
  [[noreturn]] void EndProcess() override;
  double TimeOfDay() override;

 private:
  std::filesystem::path folder_;
  bool ownFolder_ = true;
  std::unique_ptr<Journal> journal_;
  std::string loadProblem_;
  std::unique_ptr<RegisterLink> link_;
  std::unique_ptr<Engine> engine_;
  std::string clicks_;
  bool demoClicked_ = false;
  long pumps_ = 0;
};

}  // namespace tillview::harness
