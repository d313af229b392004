/*
 * Till is a thin handle on an Engine, which it either owns or borrows. Each method forwards to a
 * core procedure or member on engine_, so the window never names Engine itself.
 */
#include "core/till.h"

#include <system_error>
#include <utility>

#include "articles/article_file.h"
#include "core/engine.h"
#include "core/journal_duties.h"
#include "core/main_loop.h"
#include "core/panel_events.h"
#include "demo/demo_script.h"

namespace tillview {

// owned_ is declared before engine_, so it is built first and *owned_ is valid when engine_ binds
// to it.
Till::Till(RegisterLink& registerLink, Host& host, std::filesystem::path shopFolder)
    : owned_(std::make_unique<Engine>(registerLink, host, std::move(shopFolder))),
      engine_(*owned_) {}

// owned_ stays null here: the caller keeps the engine alive for as long as the Till lives.
Till::Till(Engine& engine) : engine_(engine) {}

// Defined here, where Engine is complete, as unique_ptr<Engine> requires for its deletion.
Till::~Till() = default;

const Panel& Till::ShownPanel() const {
  return engine_.panel;
}

const std::filesystem::path& Till::ShopFolder() const {
  return engine_.workFolder;
}

const std::string& Till::PortNumber() const {
  return engine_.settings.PortNumber;
}

bool Till::DemoRunning() const {
  return engine_.demo.DemoRunning();
}

bool Till::HasDemoScript() const {
  // With the error_code overload, an unreadable folder yields false instead of throwing.
  std::error_code error;
  return std::filesystem::exists(engine_.workFolder / kDemoFileName, error);
}

bool Till::Activate() {
  return ActivatePanel(engine_);
}

void Till::StrikeKey(std::string_view keyText) {
  StrikePanelKey(engine_, keyText);
}

void Till::ClickDemoLabel() {
  // The qualified name calls the free procedure rather than this member of the same name.
  tillview::ClickDemoLabel(engine_);
}

bool Till::ReopenLink() {
  return tillview::ReopenLink(engine_);
}

void Till::End() {
  EndProgram(engine_);
}

void Till::UseJournal(Journal* journal) {
  engine_.UseJournal(journal);
}

void Till::SetJournalStatus(std::string words) {
  engine_.panel.JournalStatus = std::move(words);
}

void Till::RetryJournal() {
  tillview::RetryJournal(engine_);
}

void Till::ReloadArticles() {
  tillview::ReloadArticles(engine_.workFolder, engine_.catalogue);
}

}  // namespace tillview
