#include "gui/app/tillview_app.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/port_override.h"
#include "cli/shop_folder.h"
#include "cli/shop_lock.h"
#include "core/till.h"
#include "gui/app/qt_host.h"
#include "gui/desktop/application_look.h"
#include "gui/desktop/end_signals.h"
#include "gui/desktop/one_panel_per_shop.h"
#include "gui/desktop/program_language.h"
#include "gui/journal/journal_access.h"
#include "gui/journal/journal_backup_action.h"
#include "gui/panel/about_box.h"
#include "gui/panel/panel_menu.h"
#include "gui/panel/video_window.h"
#include "gui/shop/articles_editor.h"
#include "gui/shop/daily_journal_copies.h"
#include "gui/shop/settings_dialog.h"
#include "gui/shop/shop_check_bar.h"
#include "gui/shop/shop_folder_box.h"
#include "journal/daily_copies.h"
#include "journal/journal_schema.h"
#include "journal/shop_journal.h"
#include "link/library_link.h"
#include "server/journal_settings.h"
#include "server/journal_to_read.h"
#include "server/server_numbers.h"
#include "server/server_sender.h"
#include "words/message_prefix.h"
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
      std::cerr << kMessagePrefix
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

// The parts of the running program, made in this order by the start-up's steps below, each on
// those above it, and ended in the reverse order once Qt's loop has ended.
struct RunningTill {
  explicit RunningTill(std::filesystem::path folder) : shopFolder(std::move(folder)) {}

  std::filesystem::path shopFolder;
  std::optional<ShopFolderLock> shopLock;
  std::unique_ptr<RegisterLink> library;
  std::unique_ptr<PortOverrideLink> overridden;
  std::optional<QtHost> host;
  std::optional<Till> mirrored;
  server::JournalSettings journalSettings;
  std::unique_ptr<journal::ShopJournal> shopJournal;
  std::optional<VideoWindow> video;
  std::optional<DailyJournalCopies> dailyCopies;
  std::optional<OnePanelPerShop> onePanel;
  std::unique_ptr<server::ServerSender> sender;
  std::optional<JournalAccess> journalAccess;
  std::optional<EndOnSignals> endOnSignals;
};

// The shop folder the command line, or the folder Tillview starts in, names; what is worth saying
// about it is said on standard error.
ShopFolderChoice ChooseTheShopFolder(const CommandLine& line) {
  ShopFolderChoice shop = ChooseShopFolder(line);
  for (const std::string& said : {shop.note, shop.problem}) {
    if (!said.empty()) {
      std::cerr << kMessagePrefix << said << '\n';
    }
  }
  return shop;
}

// The window toolkit takes no options of ours: it sees the program's name alone, in arguments
// that live as long as the program.
int& ToolkitArgumentCount() {
  static int count = 1;
  return count;
}

char** ToolkitArguments(const char* programName) {
  static char* arguments[] = {const_cast<char*>(programName), nullptr};
  return arguments;
}

// The program's words in the desktop's language and the same look on every desktop.
void DressTheDesktop(QApplication& application) {
  InstallProgramLanguage();
  ApplyApplicationLook(application);
}

// One panel per shop: a second start brings the running panel to the front and ends.
bool HandedToTheRunningPanel(const std::filesystem::path& shopFolder) {
  if (!OnePanelPerShop::RaiseRunningPanel(shopFolder)) {
    return false;
  }
  std::cerr << kMessagePrefix
            << OwnWords("start",
                        "Tillview already runs on this shop folder; its panel is brought to "
                        "the front")
            << '\n';
  return true;
}

// One Tillview on a shop folder: a second would give the journal's numbers twice. (Another
// Tillview that holds it is named by ShopFolderHolder.) Why it may not work in the folder, or "".
std::string LockTheShopFolder(RunningTill& till) {
  const ShopFolderLock& lock = till.shopLock.emplace(till.shopFolder);
  if (!lock.Note().empty()) {
    std::cerr << kMessagePrefix << lock.Note() << '\n';
  }
  if (!lock.Refusal().empty()) {
    std::cerr << kMessagePrefix << lock.Refusal() << '\n';
  }
  return lock.Refusal();
}

// The register-interface library, on the port the command line gives for this run if it gives
// one. Why the library could not be loaded is kept for the host, which tells it when the register
// does not open.
std::string LoadTheRegisterLibrary(const CommandLine& line, RunningTill& till) {
  std::string reason;
  till.library = LoadRegisterLink(reason);
  if (!reason.empty()) {
    std::cerr << kMessagePrefix << reason << '\n';
  }
  if (line.port) {
    till.overridden = std::make_unique<PortOverrideLink>(*till.library, *line.port);
  }
  return reason;
}

// Qt's host of the passes, which knows why the library may be missing and whether the port was
// given for this run, and forgets that port once the port chooser has written another.
void MakeTheHost(const CommandLine& line, const std::string& libraryProblem, RunningTill& till) {
  QtHost& host = till.host.emplace();
  host.SetLinkFacts(libraryProblem, line.port.has_value());
  host.SetPortChosen([&overridden = till.overridden](const std::string& portName) {
    std::cerr << kMessagePrefix
              << FillIn(OwnWords("start", "%1 is set; opening the register on it"), {portName})
              << '\n';
    // The port's setting, just written, is what counts from now on.
    unsetenv(("REGILINK_" + portName).c_str());
    if (overridden) {
      overridden->Forget();
    }
  });
}

void MakeTheTill(RunningTill& till) {
  RegisterLink& link = till.overridden ? *till.overridden : *till.library;
  till.mirrored.emplace(link, *till.host, till.shopFolder);
}

// Every line the register prints is kept in the shop folder's journal; its trouble shows on the
// panel and on standard error. The rows of each wake are written once the panel shows them.
void OpenTheJournal(const CommandLine& line, RunningTill& till) {
  Till& mirrored = *till.mirrored;
  till.journalSettings = server::ReadJournalSettings(mirrored.ShopFolder(), line.journal);
  for (const std::string& said : till.journalSettings.problems) {
    std::cerr << kMessagePrefix << said << '\n';
  }
  journal::ShopJournal::Settings writing;
  writing.numbersElsewhere = NumbersOnTheServer(till.journalSettings);
  if (!till.journalSettings.backupFolder.empty()) {
    writing.numbersInCopies = [folder = till.journalSettings.backupFolder] {
      return journal::NumbersInDailyCopies(folder);
    };
  }
  writing.writeAtEndOfWake = true;
  till.shopJournal = journal::OpenShopJournal(
      mirrored.ShopFolder(),
      [&mirrored](const std::string& words) { mirrored.SetJournalStatus(words); }, std::cerr,
      std::move(writing));
  mirrored.UseJournal(till.shopJournal.get());
}

void MakeThePanel(RunningTill& till) {
  till.video.emplace(*till.mirrored);
}

// A copy of the journal each day on the folder the shop's settings name (a USB stick), which
// Settings… may change while the panel runs.
void StartTheDailyCopies(RunningTill& till) {
  till.dailyCopies.emplace(till.mirrored->ShopFolder() / journal::kJournalFileName,
                           till.journalSettings.backupFolder, till.journalSettings.backupCopies,
                           std::cerr);
}

// A second start on the same shop brings this panel to the front.
void AnswerASecondStart(RunningTill& till) {
  till.onePanel.emplace(till.shopFolder, [&video = *till.video] { BringToFront(video); });
}

// The journal window reads the server's journal of every till while it can be reached, and the
// shop's own journal otherwise.
void OpenTheJournalAccess(RunningTill& till) {
  till.journalAccess.emplace(
      *till.video,
      [&till] {
        return server::OpenJournalToRead(
            till.mirrored->ShopFolder(), till.journalSettings.server,
            till.sender && till.sender->State() == server::ServerState::kForwarding);
      },
      till.mirrored->ShopFolder());
}

// Every entry of the panel's menu that this program has a function for. Quit ends through Qt's
// loop, as closing the panel does.
void ConnectThePanelMenu(RunningTill& till) {
  using Entry = PanelMenu::Entry;
  VideoWindow& video = *till.video;
  Till& mirrored = *till.mirrored;
  PanelMenu& menu = *new PanelMenu(video);
  menu.AddSubmenu(video.ViewSizeMenu());
  menu.Connect(Entry::kJournal, [&journal = *till.journalAccess] { journal.OpenWindow(); });
  menu.Connect(Entry::kReports, [&journal = *till.journalAccess] { journal.OpenReports(); });
  menu.Connect(Entry::kRegisterPort,
               [&host = *till.host, &mirrored] { host.ChooseRegisterPort(mirrored); });
  menu.Connect(Entry::kArticles, [&video, &mirrored] { ShowArticlesEditor(&video, mirrored); });
  menu.Connect(Entry::kBackUpJournal,
               [&video, &mirrored] { BackUpJournalFromMenu(&video, mirrored.ShopFolder()); });
  menu.Connect(Entry::kOpenJournalBackup, [&video] { OpenJournalBackupFromMenu(&video); });
  menu.Connect(Entry::kShopFolder,
               [&video, &mirrored] { ShowShopFolder(video, mirrored.ShopFolder()); });
  menu.Connect(Entry::kSettings, [&video, &mirrored, &copies = *till.dailyCopies] {
    ShowSettings(video, {mirrored.ShopFolder(), copies});
  });
  menu.Connect(Entry::kAbout, [&video] { ShowAbout(video); });
  menu.Connect(Entry::kQuit, [&video] { video.close(); });
}

// A shop with a journal server forwards its journal there from a thread of its own; the server's
// state shows beside the journal's.
void StartTheServerSender(RunningTill& till) {
  if (!till.journalSettings.server) {
    return;
  }
  till.sender = std::make_unique<server::ServerSender>(
      *till.shopJournal, till.mirrored->ShopFolder() / journal::kJournalFileName,
      *till.journalSettings.server, till.journalSettings.till,
      [&journalAccess = *till.journalAccess](const std::string& words) {
        // Told on the sender's thread: the words go to the window's thread as an event, which
        // also ends the wait for the register when it sleeps.
        QMetaObject::invokeMethod(
            &journalAccess, [&journalAccess, words] { journalAccess.ShowServerStatus(words); },
            Qt::QueuedConnection);
      },
      std::cerr);
}

// The host shows each pass's panel data in the window, and its messages stand on the panel; the
// panel's first showing starts the passes. The journal's trouble is part of the panel data, so the
// video window's change covers it.
void ConnectTheHostToThePanel(RunningTill& till) {
  VideoWindow& video = *till.video;
  QtHost& host = *till.host;
  Till& mirrored = *till.mirrored;
  host.SetPanelView({[&video] { return video.PanelChanged(); },
                     [&video, &journalAccess = *till.journalAccess, &mirrored] {
                       video.ApplyPanel();
                       journalAccess.ShowStatus(mirrored.ShownPanel().JournalStatus);
                     }});
  host.SetMessageParent(&video);
  video.SetStartPasses([&host, &mirrored] { host.DrivePasses(mirrored); });
}

void EndOnTheDesktopsSignals(RunningTill& till) {
  till.endOnSignals.emplace([&mirrored = *till.mirrored] { mirrored.End(); });
}

// The panel's first showing opens the link; from then on Qt's loop runs the register's passes,
// until the off key, closing the panel or a link that cannot be opened ends the loop.
void ShowThePanel(RunningTill& till) {
  till.video->show();
  till.video->activateWindow();
  ShowShopCheckBar(*till.video, till.mirrored->ShopFolder());
}

}  // namespace

int RunTillview(const char* programName, const CommandLine& line) {
  const ShopFolderChoice shop = ChooseTheShopFolder(line);
  QApplication application(ToolkitArgumentCount(), ToolkitArguments(programName));
  DressTheDesktop(application);
  if (!shop.problem.empty()) {
    return RefuseToStart(shop.problem);
  }
  if (HandedToTheRunningPanel(shop.folder)) {
    return EXIT_SUCCESS;
  }
  RunningTill till(shop.folder);
  if (const std::string refusal = LockTheShopFolder(till); !refusal.empty()) {
    return RefuseToStart(refusal);
  }
  const std::string libraryProblem = LoadTheRegisterLibrary(line, till);
  MakeTheHost(line, libraryProblem, till);
  MakeTheTill(till);
  OpenTheJournal(line, till);
  MakeThePanel(till);
  StartTheDailyCopies(till);
  AnswerASecondStart(till);
  OpenTheJournalAccess(till);
  ConnectThePanelMenu(till);
  StartTheServerSender(till);
  ConnectTheHostToThePanel(till);
  EndOnTheDesktopsSignals(till);
  ShowThePanel(till);
  return QApplication::exec();
}

}  // namespace tillview
