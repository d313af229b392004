// Nothing on the register's thread waits on a server or a file lock. A journal server that takes
// every connection and never says a word, waited on with an hour's patience by the sender and by
// the journal window: the panel takes every item the register sends, and the journal keeps each.
// A journal another program holds locked: the panel takes every item, and the journal keeps them
// in memory until the lock goes. Were this thread to wait on either, the test would hang until
// the suite's time limit ends it; no step of it is timed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/main_loop.h"
#include "gui/journal/journal_window.h"
#include "journal/sqlite_connection.h"
#include "panel_under_test.h"
#include "server/journal_to_read.h"
#include "server/server_address.h"
#include "server/server_reader.h"
#include "server/server_sender.h"
#include "shop_days.h"

namespace tillview::testing {
namespace {

using namespace std::chrono_literals;

// Long enough that whoever waits on the silent server waits for the rest of the test.
constexpr auto kPatience = std::chrono::hours(1);
// How long a step may take before the test gives up on it: only a hang comes near it.
constexpr int kHangMilliseconds = 60'000;

// A journal server that takes every connection and never answers, nor closes one.
class SilentServer {
 public:
  SilentServer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (bind(listener_, generic, size) == 0 && listen(listener_, 16) == 0 &&
        getsockname(listener_, generic, &size) == 0) {
      port_ = ntohs(address.sin_port);
    }
    thread_ = std::thread([this] { TakeConnections(); });
  }
  ~SilentServer() {
    shutdown(listener_, SHUT_RDWR);  // ends the accept under way
    thread_.join();
    close(listener_);
    for (const int connection : taken_) {
      close(connection);
    }
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  server::ServerAddress Address() const {
    std::string problem;
    return server::ParseServerAddress(
               "postgresql://127.0.0.1:" + std::to_string(port_) + "/journal", problem)
        .value_or(server::ServerAddress{});
  }
  int Connections() const { return connections_; }

 private:
  void TakeConnections() {
    for (;;) {
      const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) {
        return;
      }
      const std::lock_guard lock(mutex_);
      taken_.push_back(connection);
      ++connections_;
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::vector<int> taken_;
  std::atomic<int> connections_ = 0;
  std::thread thread_;
};

QString WordsIn(const QWidget& window, const char* table) {
  const auto* place = window.findChild<QStackedWidget*>(QString::fromLatin1(table) + "Place");
  const auto* words = window.findChild<QLabel*>(QString::fromLatin1(table) + "Words");
  return place->currentWidget() == words ? words->text() : QString();
}

// The articles the register prints, one print line each.
const std::vector<std::string> kArticles = {"CAFFE", "ACQUA", "PANE", "LATTE", "BRIOCHE"};

std::string PrintLineOf(const std::string& article) {
  return "a" + article + std::string(15 - article.size(), ' ') + "1.500";
}

// The register sends each article's print line; a pass, run by the window's event loop as the
// register's readable descriptor would run it, takes it to the panel. True when every article
// reached the panel's receipt.
bool EveryArticleReachesThePanel(PanelUnderTest& panel) {
  for (const std::string& article : kArticles) {
    panel.test.link.Deliver(PrintLineOf(article));
    QTimer::singleShot(0, &panel.window, [&panel] {
      RunPass(panel.test.engine);
      panel.window.ApplyPanel();
    });
    if (!QTest::qWaitFor(
            [&] {
              return panel.Label("Scontrino")->Caption().contains(QString::fromStdString(article));
            },
            kHangMilliseconds)) {
      return false;
    }
  }
  return true;
}

// How many of the articles' print lines `texts` holds.
int ArticlesIn(const std::vector<std::string>& texts) {
  int found = 0;
  for (const std::string& article : kArticles) {
    for (const std::string& text : texts) {
      found += text.find(article) != std::string::npos ? 1 : 0;
    }
  }
  return found;
}

}  // namespace

class RegisterThreadWaitsOnNothingTest : public QObject {
  Q_OBJECT

 private slots:
  void aSilentJournalServerHoldsNeitherThePanelNorTheJournal() {
    QTemporaryDir folder;
    JournalUnderTest till(folder.path().toStdString());
    auto silent = std::make_unique<SilentServer>();
    const server::ServerAddress address = silent->Address();
    QVERIFY(!address.connection.empty());

    server::ServerSender::Settings patient;
    patient.silence = kPatience;
    std::ostringstream senderLog;
    auto sender = std::make_unique<server::ServerSender>(*till.journal, till.File(), address,
                                                         "front", nullptr, senderLog, patient);
    QTRY_VERIFY_WITH_TIMEOUT(silent->Connections() == 1, kHangMilliseconds);

    auto window = std::make_unique<JournalWindow>(
        [address] {
          server::JournalToRead opened;
          auto reader =
              std::make_unique<server::ServerJournalReader>(address, kPatience, kPatience);
          if (reader->Open(opened.problem)) {
            opened.source = std::move(reader);
          }
          return opened;
        },
        folder.path().toStdString());
    window->ShowDay(kMonday);
    QTRY_VERIFY_WITH_TIMEOUT(silent->Connections() == 2, kHangMilliseconds);
    QCOMPARE(WordsIn(*window, "Receipts"), QStringLiteral("Reading\u2026"));

    PanelUnderTest panel;
    panel.test.engine.UseJournal(till.journal.get());
    panel.test.Start();
    QVERIFY(EveryArticleReachesThePanel(panel));

    // Each line is in the journal, while the sender and the window still wait on the server.
    QCOMPARE(till.journal->Waiting(), std::size_t{0});
    QCOMPARE(ArticlesIn(till.LineTexts()), static_cast<int>(kArticles.size()));
    QCOMPARE(sender->State(), server::ServerState::kConnecting);
    QCOMPARE(sender->Forwarded(), std::int64_t{0});
    QCOMPARE(WordsIn(*window, "Receipts"), QStringLiteral("Reading\u2026"));

    // The sender's end stops its wait instead of waiting it out. (A window still connecting
    // lets its reader's connect run on to its limit, here the server's end.)
    sender.reset();
    silent.reset();
    window.reset();
    panel.test.engine.UseJournal(nullptr);
  }

  void aJournalHeldByAnotherProgramHoldsNeitherThePanelNorItsLines() {
    QTemporaryDir folder;
    JournalUnderTest till(folder.path().toStdString());
    journal::Connection holder;
    QCOMPARE(holder.Open(till.File(), SQLITE_OPEN_READWRITE), SQLITE_OK);
    QCOMPARE(holder.Execute("BEGIN EXCLUSIVE"), SQLITE_OK);

    PanelUnderTest panel;
    panel.test.engine.UseJournal(till.journal.get());
    panel.test.Start();
    QVERIFY(EveryArticleReachesThePanel(panel));

    // The lines wait in memory, in order, none lost; the journal writes them once it is free.
    QVERIFY(till.journal->Waiting() >= kArticles.size());
    QCOMPARE(ArticlesIn(till.LineTexts()), 0);
    QCOMPARE(holder.Execute("COMMIT"), SQLITE_OK);
    till.now += 60'000;  // the journal's next try is due
    till.journal->RetryWaiting();
    QCOMPARE(till.journal->Waiting(), std::size_t{0});
    QCOMPARE(ArticlesIn(till.LineTexts()), static_cast<int>(kArticles.size()));
    panel.test.engine.UseJournal(nullptr);
  }
};

}  // namespace tillview::testing

QTEST_MAIN(tillview::testing::RegisterThreadWaitsOnNothingTest)
#include "register_thread_waits_on_nothing_test.moc"
