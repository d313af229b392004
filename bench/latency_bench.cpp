// How long an item takes from the register to the window, and a click from the window to the
// register, side by side in one run: a bare poll() reader on the same pseudo-terminal, the
// baseline; Tillview sleeping on the library's wait descriptor, as it runs on our library; and
// Tillview polling the library, as it runs on another vendor's with the four functions alone.
// Also how late the demonstration's fields play after their pauses, on both waits.
//
//   build/bin/latency_bench [--journal] [--year SHOP_FOLDER] [samples of each kind, 500 by default]
//
// --journal keeps the shop's journal as the program does: the items of each wake are committed to
// it together, once the windows have taken the panel data that shows them.
// --year measures Tillview sleeping once more while the journal window's reader asks, back to
// back, for the report of the year and for searches across it, in the journal of SHOP_FOLDER (a
// year's journal made by make_year_journal): the register's items must reach the window as soon.
//
// Tillview is its engine, its Qt host and its real windows (Qt's offscreen platform) on the real
// libregilink.so.1, with ecrsim at the far end of a pseudo-terminal.
//   register -> window: from the moment the command is typed to ecrsim (which then writes the
//     item) to the windows having taken the panel data that shows it; an upper bound of the time
//     from ecrsim's last byte, since it also holds ecrsim's own work. The bare reader's figure is
//     the same span to its read of the item's carriage return.
//   click -> register: from the click (an event posted to the window's thread, as the window
//     system's are) to ecrsim's log of the keys it read, also an upper bound.
//   demo pause: from the time of day after which the field was due to the windows showing it.
// Samples come at random moments, each some 40 to 60 ms after the last one settled. The windows
// take the panel data after the passes of a wake, at most once a frame: the print line that
// follows a key token on the pseudo-terminal, which has no baud rate, is mostly handled in the
// token's wake and shown with it, and a sample within a frame of the last showing would wait for
// the frame, which this measure of a single item leaves out. (At 9600 baud a print line takes
// longer than a frame to arrive.)
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/engine.h"
#include "core/main_loop.h"
#include "core/panel_events.h"
#include "core/till.h"
#include "ecrsim_child.h"
#include "four_functions_only.h"
#include "gui/app/qt_host.h"
#include "gui/desktop/application_look.h"
#include "gui/journal/journal_worker.h"
#include "gui/panel/video_window.h"
#include "headless_tillview.h"
#include "journal/journal_schema.h"
#include "journal/period_report.h"
#include "journal/shop_journal.h"
#include "link/library_link.h"
#include "link/link.h"
#include "server/journal_to_read.h"

namespace tillview::bench {
namespace {

using Clock = std::chrono::steady_clock;
using harness::EcrsimChild;
using harness::WaitPath;
using namespace std::chrono_literals;

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}
double Milliseconds(std::int64_t from, std::int64_t to) {
  return static_cast<double>(to - from) / 1e6;
}

struct Figure {
  double median = 0;
  double p99 = 0;
  double max = 0;
  std::size_t count = 0;
};

Figure Summarise(std::vector<double> milliseconds) {
  if (milliseconds.empty()) {
    return {};
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  const std::size_t count = milliseconds.size();
  const auto at = [&](double share) {
    return milliseconds[std::min(count - 1, static_cast<std::size_t>(share * count))];
  };
  return {at(0.5), at(0.99), milliseconds.back(), count};
}

void Print(const char* what, const Figure& figure, const Figure* baseline = nullptr) {
  if (figure.count == 0) {
    std::printf("  %-38s no samples\n", what);
    return;
  }
  std::printf("  %-38s median %7.3f ms   p99 %7.3f ms   max %7.3f ms", what, figure.median,
              figure.p99, figure.max);
  if (baseline != nullptr && baseline->count > 0) {
    std::printf("   (%.1fx, %.1fx the bare reader's)", figure.median / baseline->median,
                figure.p99 / baseline->p99);
  }
  std::printf("\n");
}

void PauseBetweenSamples(std::mt19937& random) {
  std::uniform_int_distribution<int> microseconds(40000, 60000);
  std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
}

// The baseline: the least any program can do, poll() and read() on the pseudo-terminal until the
// item's carriage return has come.
std::vector<double> BareReader(EcrsimChild& ecrsim, int samples, std::mt19937& random) {
  std::vector<double> figures;
  const int fd = open(ecrsim.Device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  termios line{};
  if (fd < 0 || tcgetattr(fd, &line) != 0) {
    std::fprintf(stderr, "latency_bench: cannot open %s\n", ecrsim.Device().c_str());
    return figures;
  }
  cfmakeraw(&line);
  tcsetattr(fd, TCSANOW, &line);
  tcflush(fd, TCIOFLUSH);
  for (int number = 1; number <= samples; ++number) {
    PauseBetweenSamples(random);
    const std::int64_t start = Now();
    ecrsim.Type("error " + std::to_string(number));
    std::string received;
    while (received.find('\r') == std::string::npos) {
      pollfd watch{fd, POLLIN, 0};
      if (poll(&watch, 1, 1000) <= 0) {
        break;
      }
      char chunk[256];
      const ssize_t count = read(fd, chunk, sizeof chunk);
      if (count > 0) {
        received.append(chunk, static_cast<std::size_t>(count));
      }
    }
    if (received.find('\r') != std::string::npos) {
      figures.push_back(Milliseconds(start, Now()));
    }
  }
  close(fd);
  return figures;
}

// The engine tells its journal every item it receives, in the pass that handles it: the bench
// listens there for the item of the sample under way and passes everything on to the shop's
// journal, if one is kept (without one, the engine makes a call per item it would not make in
// the program, a few nanoseconds beside the windows' work). Qt's loop runs the passes, up to 64 of
// them a wake, and the windows take the panel data after the last: by then a key token's print line
// has usually followed it and the engine's state has moved on, so the state at that moment cannot
// say whether the token was handled.
class ItemListener final : public Journal {
 public:
  using Heard = std::function<void(std::string_view item)>;

  void Listen(Heard heard) { heard_ = std::move(heard); }
  void KeepIn(Journal* journal) { kept_ = journal; }

  void TakePrintLine(const PrintLineRecord& line) override {
    if (kept_ != nullptr) {
      kept_->TakePrintLine(line);
    }
  }
  void TakeTraffic(TrafficDirection direction, std::string_view text) override {
    if (direction == TrafficDirection::kFromRegister && heard_) {
      heard_(text);
    }
    if (kept_ != nullptr) {
      kept_->TakeTraffic(direction, text);
    }
  }
  void RetryWaiting() override {
    if (kept_ != nullptr) {
      kept_->RetryWaiting();
    }
  }
  void WriteTaken() override {
    if (kept_ != nullptr) {
      kept_->WriteTaken();
    }
  }
  void KeepEverythingAtEnd(std::chrono::milliseconds bound) override {
    if (kept_ != nullptr) {
      kept_->KeepEverythingAtEnd(bound);
    }
  }

 private:
  Heard heard_;
  Journal* kept_ = nullptr;
};

// Tillview as the program runs it, but for the activation: the test starts the engine itself and
// runs its passes. The windows are shown on Qt's offscreen platform.
class WindowedTillview {
 public:
  WindowedTillview(RegisterLink& library, WaitPath path, const std::filesystem::path& shop,
                   bool withJournal)
      : polled_(library),
        engine_(path == WaitPath::kPolling ? polled_ : library, host_, shop),
        till_(engine_),
        video_(till_) {
    if (withJournal) {
      // As the program keeps it: the rows of a wake written once the panel shows them.
      journal::ShopJournal::Settings writing;
      writing.writeAtEndOfWake = true;
      journal_ = journal::OpenShopJournal(
          shop, [this](const std::string& words) { engine_.panel.JournalStatus = words; },
          std::cerr, std::move(writing));
      listener_.KeepIn(journal_.get());
    }
    engine_.UseJournal(&listener_);
    host_.SetPanelView({[this] { return video_.PanelChanged(); },
                        [this] {
                          video_.ApplyPanel();
                          if (onShown) {
                            onShown();
                          }
                        }});
    engine_.started = true;  // no activation of the window starts the passes a second time
    StartUp(engine_);
    OpenLink(engine_);
    host_.DrivePasses(till_);
    video_.show();
  }
  ~WindowedTillview() {
    engine_.link.Close();
    engine_.UseJournal(nullptr);
  }
  WindowedTillview(const WindowedTillview&) = delete;
  WindowedTillview& operator=(const WindowedTillview&) = delete;

  Engine& TheEngine() { return engine_; }
  QObject& Window() { return video_; }
  bool Sleeps() const { return engine_.link.WaitDescriptor() >= 0; }
  // Runs on the window's thread, in its event loop, as a click on the panel does.
  template <typename Action>
  void PostEvent(Action action) {
    QMetaObject::invokeMethod(&video_, std::move(action), Qt::QueuedConnection);
  }

  // Each item the engine receives, in the pass that handles it.
  void OnItem(ItemListener::Heard heard) { listener_.Listen(std::move(heard)); }
  std::function<void()> onShown;  // the windows have just taken the panel data

 private:
  harness::FourFunctionsOnly polled_;
  QtHost host_;
  Engine engine_;
  Till till_;
  VideoWindow video_;
  std::unique_ptr<Journal> journal_;
  ItemListener listener_;
};

// The journal window's reader at work on a year's journal, on its own thread as in the program:
// the report of the whole year and a search across it, asked again as soon as each is answered.
// The answers come back through the window's event loop, as the window's own do.
class YearQuestions {
 public:
  YearQuestions(const std::filesystem::path& shop, QObject& window)
      : worker_([file = shop / journal::kJournalFileName] { return server::OpenJournalFile(file); },
                window) {
    today_ = journal::LocalDateOf(journal::NowUtcMillis());
    AskReport();
    AskSearch();
  }
  ~YearQuestions() { stopping_ = true; }
  YearQuestions(const YearQuestions&) = delete;
  YearQuestions& operator=(const YearQuestions&) = delete;

  int Answered() const { return answered_; }

 private:
  void AskReport() {
    worker_.Ask<std::int64_t>(
        JournalWorker::Kind::kReport, "",
        [today = today_](journal::JournalSource& source) {
          const journal::LocalDate last = source.LastDay().value_or(today);
          return journal::ReadPeriodReport(source, journal::DaysAfter(last, -364), last)
              .figures.paid.count;
        },
        [this](const std::int64_t&, const JournalFacts&) {
          ++answered_;
          if (!stopping_) {
            AskReport();
          }
        });
  }
  void AskSearch() {
    static constexpr const char* kSearches[] = {"ricarica", "nowhere at all", "RECEIPT 12", "TOT"};
    const std::string typed = kSearches[answered_ % std::size(kSearches)];
    worker_.Ask<std::size_t>(
        JournalWorker::Kind::kSearch, "",
        [typed](journal::JournalSource& source) { return source.Search(typed, 500).size(); },
        [this](const std::size_t&, const JournalFacts&) {
          ++answered_;
          if (!stopping_) {
            AskSearch();
          }
        });
  }

  JournalWorker worker_;
  journal::LocalDate today_;
  int answered_ = 0;
  bool stopping_ = false;
};

enum class Kind : int { kNone, kKeyToken, kMessage, kClick };

// The sample under way, shared by the thread that makes it and the thread that runs Tillview.
struct CurrentSample {
  std::atomic<Kind> kind{Kind::kNone};
  std::atomic<int> number{0};
  std::atomic<std::int64_t> start{0};
  std::atomic<std::int64_t> handled{0};  // the pass that handles the item received it
  std::atomic<std::int64_t> shown{0};    // the windows took the panel data after that pass
  std::atomic<std::int64_t> arrived{0};  // ecrsim read the clicked keys
};

struct PathFigures {
  std::vector<double> toWindow;
  std::vector<double> clickToRegister;
  std::vector<double> demoLateness;
  int lost = 0;
  int questionsAnswered = 0;  // of the journal window's reader, while a year is read
};

// Waits until `done` holds, for at most a second.
template <typename Done>
bool WaitFor(Done done) {
  const Clock::time_point deadline = Clock::now() + 1s;
  while (!done()) {
    if (Clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(100us);
  }
  return true;
}

void MakeSamples(EcrsimChild& ecrsim, WindowedTillview& tillview, CurrentSample& sample,
                 int samplesOfEachKind, std::mt19937& random, PathFigures& figures) {
  for (int index = 0; index < 3 * samplesOfEachKind; ++index) {
    PauseBetweenSamples(random);
    const Kind kind = index % 3 == 0   ? Kind::kKeyToken
                      : index % 3 == 1 ? Kind::kMessage
                                       : Kind::kClick;
    const int number = index / 3 + 1;
    sample.handled = 0;
    sample.shown = 0;
    sample.arrived = 0;
    sample.number = number;
    sample.kind = kind;
    sample.start = Now();
    bool complete = false;
    if (kind == Kind::kClick) {
      tillview.PostEvent([&tillview, keys = std::to_string(number) + "P"] {
        StrikePanelKey(tillview.TheEngine(), keys);
      });
      complete = WaitFor([&] { return sample.arrived.load() != 0; });
      if (complete) {
        figures.clickToRegister.push_back(Milliseconds(sample.start, sample.arrived));
      }
    } else {
      ecrsim.Type(kind == Kind::kKeyToken ? "key " + std::to_string(number) + "P"
                                          : "error " + std::to_string(number));
      complete = WaitFor([&] { return sample.shown.load() != 0; });
      if (complete) {
        figures.toWindow.push_back(Milliseconds(sample.start, sample.shown));
      }
    }
    sample.kind = Kind::kNone;
    figures.lost += complete ? 0 : 1;
  }
}

// Times ecrsim's log of the clicked keys as it comes, and keeps its log from filling the pipe.
void WatchEcrsim(EcrsimChild& ecrsim, CurrentSample& sample, const std::atomic<bool>& finished) {
  while (!finished) {
    const std::optional<std::string> line = ecrsim.ReadLine(100ms);
    if (line && sample.kind == Kind::kClick &&
        *line == "PC -> register: " + std::to_string(sample.number) + "P") {
      sample.arrived = Now();
    }
  }
}

// Whether the item the engine received is the one the sample typed to ecrsim: the key token
// "<number>P", or the error message "E<number>" with what the register sends after it.
bool IsSampleItem(Kind kind, int number, std::string_view item) {
  const std::string digits = std::to_string(number);
  switch (kind) {
    case Kind::kKeyToken:
      return item == digits + "P";
    case Kind::kMessage: {
      const std::string code = "E" + digits;
      return item.starts_with(code) &&
             (item.size() == code.size() ||
              !std::isdigit(static_cast<unsigned char>(item[code.size()])));
    }
    default:
      return false;
  }
}

// Items and clicks, until the sampler has made its samples.
void MeasureItemsAndClicks(EcrsimChild& ecrsim, WindowedTillview& tillview, CurrentSample& sample,
                           int samples, std::mt19937& random, PathFigures& figures) {
  std::atomic<bool> finished{false};
  Engine& engine = tillview.TheEngine();
  tillview.OnItem([&](std::string_view item) {
    if (sample.handled == 0 && IsSampleItem(sample.kind, sample.number, item)) {
      sample.handled = Now();
    }
  });
  // Qt's loop runs the passes; the windows take the panel data after those of each wake.
  tillview.onShown = [&] {
    if (sample.handled != 0 && sample.shown == 0) {
      sample.shown = Now();
    }
  };
  std::thread sampler([&] {
    MakeSamples(ecrsim, tillview, sample, samples, random, figures);
    finished = true;
    // A click of no key ends the wait under way.
    tillview.PostEvent([&engine] { StrikePanelKey(engine, ""); });
  });
  while (!finished) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  sampler.join();
  tillview.OnItem(nullptr);
  tillview.onShown = nullptr;
}

// The demonstration plays its messages after pauses of 100 to 280 ms; each message is late by
// the time from its due time to the windows showing it.
constexpr int kDemoMessages = 10;

std::string DemoScript() {
  std::string script;
  for (int message = 1; message <= kDemoMessages; ++message) {
    script +=
        "pausa 0." + std::to_string(10 + 2 * message) + "\nmess " + std::to_string(message) + "\n";
  }
  return script;
}

void MeasureDemoPauses(WindowedTillview& tillview, int samples, PathFigures& figures) {
  Engine& engine = tillview.TheEngine();
  std::string shownText = engine.panel.Pubblicita.Text;
  tillview.onShown = [&] {
    if (engine.panel.Pubblicita.Text == shownText || !engine.demo.DemoRunning()) {
      return;
    }
    shownText = engine.panel.Pubblicita.Text;
    figures.demoLateness.push_back(1000 * (LocalTimeOfDay() - engine.demo.DemoNextTime()));
    if (static_cast<int>(figures.demoLateness.size()) >= samples) {
      StrikePanelKey(engine, "");  // ends the wait, and with it the measuring
    }
  };
  ClickDemoLabel(engine);
  while (static_cast<int>(figures.demoLateness.size()) < samples) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  ClickDemoLabel(engine);
  tillview.onShown = nullptr;
}

// With `yearShop`, while the journal window's reader works on the year in it.
PathFigures MeasurePath(EcrsimChild& ecrsim, RegisterLink& library, WaitPath path,
                        const std::filesystem::path& shop, bool withJournal, CurrentSample& sample,
                        int samples, std::mt19937& random,
                        const std::filesystem::path& yearShop = {}) {
  PathFigures figures;
  WindowedTillview tillview(library, path, shop, withJournal);
  if (tillview.Sleeps() != (path == WaitPath::kEventDriven)) {
    std::fprintf(stderr, "latency_bench: Tillview does not wait as it should\n");
    figures.lost = 1;
    return figures;
  }
  std::unique_ptr<YearQuestions> questions;
  if (!yearShop.empty()) {
    questions = std::make_unique<YearQuestions>(yearShop, tillview.Window());
  }
  MeasureItemsAndClicks(ecrsim, tillview, sample, samples, random, figures);
  MeasureDemoPauses(tillview, std::max(samples / 10, 20), figures);
  if (questions) {
    figures.questionsAnswered = questions->Answered();
  }
  return figures;
}

std::filesystem::path MakeShop() {
  char folder[] = "/tmp/tillview-latency-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    return {};
  }
  std::ofstream(std::filesystem::path(folder) / "Demo", std::ios::binary) << DemoScript();
  return folder;
}

int Run(int samples, bool withJournal, const std::filesystem::path& yearShop) {
  EcrsimChild ecrsim;
  if (ecrsim.Device().empty()) {
    std::fprintf(stderr, "latency_bench: ecrsim did not start\n");
    return 1;
  }
  setenv("REGILINK_COM2", ecrsim.Device().c_str(), 1);
  std::string reason;
  std::unique_ptr<RegisterLink> library = LoadRegisterLink(reason);
  if (!reason.empty()) {
    std::fprintf(stderr, "latency_bench: %s\n", reason.c_str());
    return 1;
  }
  const std::filesystem::path shop = MakeShop();
  std::mt19937 random(20250512);

  CurrentSample sample;
  std::atomic<bool> finished{false};
  std::thread watcher(WatchEcrsim, std::ref(ecrsim), std::ref(sample), std::cref(finished));
  const Figure bare = Summarise(BareReader(ecrsim, samples, random));
  const PathFigures sleeping = MeasurePath(ecrsim, *library, WaitPath::kEventDriven, shop,
                                           withJournal, sample, samples, random);
  const PathFigures polling =
      MeasurePath(ecrsim, *library, WaitPath::kPolling, shop, withJournal, sample, samples, random);
  const PathFigures underYear = yearShop.empty()
                                    ? PathFigures{}
                                    : MeasurePath(ecrsim, *library, WaitPath::kEventDriven, shop,
                                                  withJournal, sample, samples, random, yearShop);
  finished = true;
  watcher.join();
  std::filesystem::remove_all(shop);

  std::printf(
      "Latency through libregilink.so.1 and ecrsim on a pseudo-terminal%s, %d samples of each "
      "kind\n",
      withJournal ? ", journal on" : "", samples);
  std::printf(
      " register -> window (targets: median at most 2x the bare reader's, p99 under 1 ms)\n");
  Print("bare poll() reader (baseline)", bare);
  const Figure sleepingToWindow = Summarise(sleeping.toWindow);
  Print("Tillview sleeping", sleepingToWindow, &bare);
  Print("Tillview polling", Summarise(polling.toWindow), &bare);
  if (!yearShop.empty()) {
    const Figure loaded = Summarise(underYear.toWindow);
    Print("Tillview sleeping, a year read beside", loaded, &bare);
    std::printf(
        "  %-38s p99 %+.3f ms against Tillview sleeping alone (target: within 5 ms); %d "
        "year reports and searches answered meanwhile\n",
        "", loaded.p99 - sleepingToWindow.p99, underYear.questionsAnswered);
  }
  std::printf(" click -> bytes at ecrsim (target: median under 0.5 ms)\n");
  Print("Tillview sleeping", Summarise(sleeping.clickToRegister));
  Print("Tillview polling", Summarise(polling.clickToRegister));
  std::printf(" demonstration: a field after its pause, due -> shown (target: within 5 ms)\n");
  Print("Tillview sleeping", Summarise(sleeping.demoLateness));
  Print("Tillview polling", Summarise(polling.demoLateness));
  const int lost = sleeping.lost + polling.lost + underYear.lost;
  if (lost > 0) {
    std::printf("  %d samples never completed\n", lost);
  }
  return lost == 0 && bare.count > 0 ? 0 : 1;
}

}  // namespace
}  // namespace tillview::bench

int main(int argc, char** argv) {
  int first = 1;
  const bool withJournal = argc > first && std::string_view(argv[first]) == "--journal";
  first += withJournal ? 1 : 0;
  std::filesystem::path yearShop;
  if (argc > first + 1 && std::string_view(argv[first]) == "--year") {
    yearShop = argv[first + 1];
    first += 2;
  }
  const int samples = argc > first ? std::atoi(argv[first]) : 500;
  if (samples <= 0 || argc > first + 1) {
    std::fprintf(stderr,
                 "usage: latency_bench [--journal] [--year SHOP_FOLDER] [samples of each kind]\n");
    return 2;
  }
  // The windows are real, but nobody needs to see them.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  tillview::ApplyApplicationLook(application);
  return tillview::bench::Run(samples, withJournal, yearShop);
}
