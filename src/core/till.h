#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "panel/panel.h"
#include "state/host.h"
#include "state/journal.h"
#include "state/register_link.h"

namespace tillview {

struct Engine;
class PassRunner;

// The running register as the window and the program's start see it: the panel's controls to show,
// what the user does on them, and the passes to drive. The engine behind it, with its owners, is
// the core's alone; this is the one handle on it that the folders above the core hold.
class Till {
 public:
  // A till of its own, on the register `registerLink` reaches, in the shop folder `shopFolder`.
  Till(RegisterLink& registerLink, Host& host, std::filesystem::path shopFolder);
  // The handle of an engine made elsewhere (the tests make theirs to look inside).
  explicit Till(Engine& engine);
  ~Till();
  Till(const Till&) = delete;
  Till& operator=(const Till&) = delete;

  // The panel's controls as the passes left them, for the window to show.
  const Panel& ShownPanel() const;
  const std::filesystem::path& ShopFolder() const;
  // The number of the register's port, as "porta" gives it ("2" for COM2).
  const std::string& PortNumber() const;
  bool DemoRunning() const;
  // The shop folder holds a demonstration script to play (or something by its name).
  bool HasDemoScript() const;

  // The panel is shown: the first time, the start-up and the link's opening. False when the
  // program is ending (the link would not open).
  bool Activate();
  // A key of the panel, clicked or typed on the PC keyboard, for the register.
  void StrikeKey(std::string_view keyText);
  // The Demo label, clicked: the demonstration starts or stops.
  void ClickDemoLabel();
  // Another port was set for the register: the link is opened again on it.
  bool ReopenLink();
  // The off key or the panel closed: the link is closed and the program ends.
  void End();

  // The shop's journal from now on; none keeps nothing.
  void UseJournal(Journal* journal);
  // The journal's words for the panel, as it tells them; empty when all is well.
  void SetJournalStatus(std::string words);
  // The journal tries again to write what waits, when its time has come.
  void RetryJournal();
  // The article file, saved while the program runs, serves from the next article looked up.
  void ReloadArticles();

 private:
  friend class PassRunner;

  std::unique_ptr<Engine> owned_;
  Engine& engine_;
};

}  // namespace tillview
