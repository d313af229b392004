#include "gui/tillview_app.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/port_override.h"
#include "cli/shop_folder.h"
#include "cli/shop_lock.h"
#include "core/engine.h"
#include "core/panel_events.h"
#include "gui/application_look.h"
#include "gui/articles_editor.h"
#include "gui/daily_journal_copies.h"
#include "gui/end_signals.h"
#include "gui/journal_access.h"
#include "gui/journal_backup_action.h"
#include "gui/one_panel_per_shop.h"
#include "gui/panel_dialogs.h"
#include "gui/panel_menu.h"
#include "gui/program_language.h"
#include "gui/qt_host.h"
#include "gui/shop_check_bar.h"
#include "gui/video_window.h"
#include "journal/journal_schema.h"
#include "journal/shop_journal.h"
#include "link/library_link.h"
#include "server/journal_settings.h"
#include "server/journal_to_read.h"
#include "server/server_numbers.h"
#include "server/server_sender.h"
#include "words/own_words.h"

namespace tillview {

namespace {

// Says on standard error, and in a message box for a user who started Tillview from the menu, why
// it cannot start.
int RefuseToStart(const std::string& problem) {
  QMessageBox::critical(
      nullptr, QString::fromLatin1(kApplicationName),
      QString::fromStdString(FillIn(OwnWords("start", "Tillview cannot start: %1."), {problem})));
  return EXIT_FAILURE;
}

// How long the start waits for the journal server when a journal is begun after a damaged one.
constexpr std::chrono::seconds kAskTheServerAtStart{5};

// Where this till's numbering stopped on the journal server, for a journal begun after a damaged
// one: nothing is asked of a shop without a server.
std::function<journal::NumbersGiven()> NumbersOnTheServer(const server::JournalSettings& settings) {
  if (!settings.server) {
    return nullptr;
  }
  return [&settings] {
    std::string problem;
    const std::optional<journal::NumbersGiven> numbers =
        server::NumbersOnServer(*settings.server, settings.till, kAskTheServerAtStart, problem);
    if (!numbers) {
      std::cerr << "tillview: "
                << FillIn(OwnWords("start",
                                   "journal server: cannot ask %1 where this till's numbering "
                                   "stopped (%2); the journal numbers on after the damaged "
                                   "journals kept here"),
                          {settings.server->shown, problem})
                << '\n';
    }
    return numbers.value_or(journal::NumbersGiven{});
  };
}

// The panel, asked for by a second start: out of the minimised state and on top, with the
// keyboard.
void BringToFront(QWidget& panel) {
  panel.setWindowState(panel.windowState() & ~Qt::WindowMinimized);
  panel.show();
  panel.raise();
  panel.activateWindow();
}

// What the panel's menu acts on.
struct MenuTargets {
  VideoWindow& video;
  Engine& engine;
  QtHost& host;
  JournalAccess& journal;
  DailyJournalCopies& dailyCopies;
};

// Every entry of the panel's menu that this program has a function for. Quit ends through Qt's
// loop, as closing the panel does.
void ConnectPanelMenu(PanelMenu& menu, MenuTargets to) {
  using Entry = PanelMenu::Entry;
  menu.AddSubmenu(to.video.ViewSizeMenu());
  menu.Connect(Entry::kJournal, [&journal = to.journal] { journal.OpenWindow(); });
  menu.Connect(Entry::kReports, [&journal = to.journal] { journal.OpenReports(); });
  menu.Connect(Entry::kRegisterPort,
               [&host = to.host, &engine = to.engine] { host.ChooseRegisterPort(engine); });
  menu.Connect(Entry::kArticles,
               [&video = to.video, &engine = to.engine] { ShowArticlesEditor(&video, engine); });
  menu.Connect(Entry::kBackUpJournal, [&video = to.video, &engine = to.engine] {
    BackUpJournalFromMenu(&video, engine.workFolder);
  });
  menu.Connect(Entry::kOpenJournalBackup,
               [&video = to.video] { OpenJournalBackupFromMenu(&video); });
  menu.Connect(Entry::kShopFolder, [&video = to.video, &engine = to.engine] {
    ShowShopFolder(video, engine.workFolder);
  });
  menu.Connect(Entry::kSettings,
               [&video = to.video, &engine = to.engine, &copies = to.dailyCopies] {
                 ShowSettings(video, {engine.workFolder, copies});
               });
  menu.Connect(Entry::kAbout, [&video = to.video] { ShowAbout(video); });
  menu.Connect(Entry::kQuit, [&video = to.video] { video.close(); });
}

}  // namespace

int RunTillview(const char* programName, const CommandLine& line) {
  const ShopFolderChoice shop = ChooseShopFolder(line);
  for (const std::string& said : {shop.note, shop.problem}) {
    if (!said.empty()) {
      std::cerr << "tillview: " << said << '\n';
    }
  }
  // The window toolkit takes no options of ours: it sees the program's name alone.
  static int toolkitArgumentCount = 1;
  static char* toolkitArguments[] = {const_cast<char*>(programName), nullptr};
  QApplication application(toolkitArgumentCount, toolkitArguments);
  InstallProgramLanguage();
  ApplyApplicationLook(application);
  if (!shop.problem.empty()) {
    return RefuseToStart(shop.problem);
  }
  // One panel per shop: a second start brings the running panel to the front and ends.
  if (OnePanelPerShop::RaiseRunningPanel(shop.folder)) {
    std::cerr << "tillview: "
              << OwnWords("start",
                          "Tillview already runs on this shop folder; its panel is brought to "
                          "the front")
              << '\n';
    return EXIT_SUCCESS;
  }
  // One Tillview on a shop folder: a second would give the journal's numbers twice. (Another
  // Tillview that holds it is named by ShopFolderHolder.)
  const ShopFolderLock shopLock(shop.folder);
  if (!shopLock.Note().empty()) {
    std::cerr << "tillview: " << shopLock.Note() << '\n';
  }
  if (!shopLock.Refusal().empty()) {
    std::cerr << "tillview: " << shopLock.Refusal() << '\n';
    return RefuseToStart(shopLock.Refusal());
  }

  std::string reason;
  std::unique_ptr<RegisterLink> library = LoadRegisterLink(reason);
  if (!reason.empty()) {
    std::cerr << "tillview: " << reason << '\n';
  }
  std::unique_ptr<PortOverrideLink> overridden;
  if (line.port) {
    overridden = std::make_unique<PortOverrideLink>(*library, *line.port);
  }
  RegisterLink& link = overridden ? *overridden : *library;

  QtHost host;
  host.SetLinkFacts(reason, line.port.has_value());
  host.SetPortChosen([&overridden](const std::string& portName) {
    std::cerr << "tillview: "
              << FillIn(OwnWords("start", "%1 is set; opening the register on it"), {portName})
              << '\n';
    // The port's setting, just written, is what counts from now on.
    unsetenv(("REGILINK_" + portName).c_str());
    if (overridden) {
      overridden->Forget();
    }
  });
  Engine engine(link, host, shop.folder);
  const server::JournalSettings journalSettings =
      server::ReadJournalSettings(engine.workFolder, line.journal);
  for (const std::string& said : journalSettings.problems) {
    std::cerr << "tillview: " << said << '\n';
  }
  // Every line the register prints is kept in the shop folder's journal; its trouble shows on the
  // panel and on standard error. The rows of each wake are written once the panel shows them.
  journal::ShopJournal::Settings writing;
  writing.numbersElsewhere = NumbersOnTheServer(journalSettings);
  writing.writeAtEndOfWake = true;
  const std::unique_ptr<journal::ShopJournal> shopJournal = journal::OpenShopJournal(
      engine.workFolder,
      [&engine](const std::string& words) { engine.panel.JournalStatus = words; }, std::cerr,
      std::move(writing));
  engine.UseJournal(shopJournal.get());
  VideoWindow video(engine);
  // A copy of the journal each day on the folder the shop's settings name (a USB stick), which
  // Settings… may change while the panel runs.
  DailyJournalCopies dailyCopies(engine.workFolder / journal::kJournalFileName,
                                 journalSettings.backupFolder, journalSettings.backupCopies,
                                 std::cerr);
  const OnePanelPerShop onePanel(shop.folder, [&video] { BringToFront(video); });
  // A shop with a journal server forwards its journal there from a thread of its own; the
  // server's state shows beside the journal's, and the journal window reads the server's journal
  // of every till while it can be reached.
  std::unique_ptr<server::ServerSender> sender;
  JournalAccess journalAccess(
      video,
      [&engine, &journalSettings, &sender] {
        return server::OpenJournalToRead(
            engine.workFolder, journalSettings.server,
            sender && sender->State() == server::ServerState::kForwarding);
      },
      engine.workFolder);
  PanelMenu& menu = *new PanelMenu(video);
  ConnectPanelMenu(menu, {video, engine, host, journalAccess, dailyCopies});
  if (journalSettings.server) {
    sender = std::make_unique<server::ServerSender>(
        *shopJournal, engine.workFolder / journal::kJournalFileName, *journalSettings.server,
        journalSettings.till,
        [&journalAccess](const std::string& words) {
          // Told on the sender's thread: the words go to the window's thread as an event, which
          // also ends the wait for the register when it sleeps.
          QMetaObject::invokeMethod(
              &journalAccess, [&journalAccess, words] { journalAccess.ShowServerStatus(words); },
              Qt::QueuedConnection);
        },
        std::cerr);
  }
  // The journal's trouble is part of the panel data, so the video window's change covers it.
  host.SetPanelView({[&video] { return video.PanelChanged(); },
                     [&video, &journalAccess, &engine] {
                       video.ApplyPanel();
                       journalAccess.ShowStatus(engine.panel.JournalStatus);
                     }});
  host.SetMessageParent(&video);
  video.SetStartPasses([&host, &engine] { host.DrivePasses(engine); });
  const EndOnSignals endOnSignals([&engine] { EndProgram(engine); });
  // The panel's first showing opens the link; from then on Qt's loop runs the register's passes,
  // until the off key, closing the panel or a link that cannot be opened ends the loop.
  video.show();
  video.activateWindow();
  ShowShopCheckBar(video, engine.workFolder);
  return QApplication::exec();
}

}  // namespace tillview
