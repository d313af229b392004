// The device-error box as a user meets it: the message the register program always gave, the
// reason in plain words, and the port chooser behind its second button, which writes the
// register-interface library's settings file.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "gui/app/qt_host.h"
#include "gui/desktop/application_look.h"
#include "gui/shop/device_error_box.h"
#include "gui/shop/port_chooser.h"
#include "panel/panel.h"
#include "pseudo_terminal.h"
#include "regilink.h"

namespace tillview::testing {
namespace {

namespace fs = std::filesystem;

// Acts on the modal windows as they come up, one step each: a step returns true once it has done
// its part on the window in front.
class ModalScript {
 public:
  using Step = std::function<bool(QWidget* modal)>;

  // The timer polls every 10 ms and offers the front step whatever window is modal at that moment.
  // A step that returns false stays at the front and is offered again on the next tick, so a step
  // can wait for its window to come up. Steps run strictly in order, and each runs until it
  // succeeds once.
  explicit ModalScript(std::deque<Step> steps) : steps_(std::move(steps)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      // Once every step is done, later modal windows are left alone, so the test itself must close
      // whatever comes after.
      if (!steps_.empty() && modal != nullptr && steps_.front()(modal)) {
        steps_.pop_front();
      }
    });
    // The ticks only fire while an event loop runs, such as the modal box's own loop. The script
    // must therefore be built before the box is shown and live until the box returns.
    timer_.start(10);
  }
  // True only when every step has returned true. Tests check it after the box returns, to show
  // that each expected window came up in the expected order.
  bool Done() const { return steps_.empty(); }

 private:
  std::deque<Step> steps_;
  QTimer timer_;
};

// Looks the button up by object name and gives null when the window has none, which the callers
// treat as "not this window yet" or "no chooser".
QAbstractButton* ButtonNamed(QWidget* window, const char* name) {
  return window->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

// A click delivered by the event loop, so that a window it opens does not run inside the step.
void Click(QAbstractButton* button) {
  QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

// Queued like Click, so the chooser closes only after the step has returned.
void Reject(QDialog* dialog) {
  QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
}

// Reads the whole file. A file that cannot be opened gives an empty string, which the ends_with
// checks then reject.
std::string Contents(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class DeviceErrorBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { ApplyApplicationLook(*qApp); }

  // Each test gets a fresh folder named after the process id. XDG_CONFIG_HOME points inside it, so
  // the chooser's settings file is written there and not in the user's own configuration. The
  // by-id folder holds a single link to the pseudo-terminal, so that link is the one serial port
  // the box can list. The tty class folder is never created.
  void init() {
    folder_ = fs::temp_directory_path() /
              ("tillview-device-error-" + std::to_string(QCoreApplication::applicationPid()));
    // Clears anything left from an earlier run with the same process id, so create_directories and
    // create_symlink start from nothing.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "by-id");
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    unsetenv("REGILINK_COM2");
    roots_.byIdFolder = folder_ / "by-id";
    roots_.ttyClassFolder = folder_ / "no-terminals";
    fs::create_symlink(adapter_.Device(), roots_.byIdFolder / "usb-Tillview_Register-if00-port0");
  }
  void cleanup() { fs::remove_all(folder_); }

  // Escape ends the program even though a chooser is offered, and nothing is written: the config
  // folder is never created.
  void escapeClosesTheBoxAndEndsTheProgram() {
    QString caption;
    QString text;
    QString reason;
    ModalScript script({[&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (box == nullptr) {
        return false;
      }
      caption = box->windowTitle();
      text = box->text();
      reason = box->informativeText();
      QTest::keyClick(box, Qt::Key_Escape);
      return true;
    }});
    const DeviceErrorChoice choice = Show(REGILINK_ENODEV);
    QVERIFY(script.Done());
    QCOMPARE(choice, DeviceErrorChoice::kEnd);
    QCOMPARE(caption, QStringLiteral("    ARCO  :  il piccolo grande Registratore di Cassa"));
    QCOMPARE(text, QStringLiteral("COM2Device Error !"));
    // The list of ports holds exactly the one link made in init.
    QCOMPARE(reason, QStringLiteral("COM2 is /dev/ttyS1 (its default), but there is no such serial "
                                    "device. The serial ports on this computer are:\n%1")
                         .arg(QString::fromStdString(
                             (roots_.byIdFolder / "usb-Tillview_Register-if00-port0").string())));
    QVERIFY(!fs::exists(folder_ / "config"));
  }

  // Enter and Escape on the box: Enter opens the port chooser where one can help, Escape ends as
  // OK does; without the library no port can help, and Enter is OK.
  void theBoxsKeys_data() {
    QTest::addColumn<QString>("libraryProblem");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("chooserOpens");
    QTest::newRow("Enter chooses the port") << QString() << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter chooses the port") << QString() << int(Qt::Key_Enter) << true;
    QTest::newRow("Escape closes") << QString() << int(Qt::Key_Escape) << false;
    QTest::newRow("no library: Enter is OK")
        << QStringLiteral("cannot find libregilink.so.1") << int(Qt::Key_Return) << false;
    QTest::newRow("no library: Escape closes")
        << QStringLiteral("cannot find libregilink.so.1") << int(Qt::Key_Escape) << false;
  }
  void theBoxsKeys() {
    QFETCH(QString, libraryProblem);
    QFETCH(int, key);
    QFETCH(bool, chooserOpens);
    bool chooserShown = false;
    // The first step presses the key on the message box. The second step, added only when the
    // chooser should open, accepts the chooser with its default selection.
    std::deque<ModalScript::Step> steps{[key](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (box != nullptr) {
        QTest::keyClick(box, static_cast<Qt::Key>(key));
      }
      return box != nullptr;
    }};
    if (chooserOpens) {
      steps.push_back([&](QWidget* modal) {
        // Recorded before ClickIn. If the front window is not a chooser, the step returns false
        // and waits.
        chooserShown = dynamic_cast<PortChooser*>(modal) != nullptr;
        return chooserShown && ClickIn<PortChooser>(modal, "useThisPort");
      });
    }
    ModalScript script(std::move(steps));
    // A box that takes no notice of the key would stay for ever: it is closed after a while, and
    // the test fails.
    bool keyIgnored = false;
    // After 5 seconds, whatever dialog is still in front is rejected and keyIgnored is set. A box
    // that ignores the key then fails the test instead of hanging it.
    QTimer patience;
    patience.setSingleShot(true);
    QObject::connect(&patience, &QTimer::timeout, [&keyIgnored] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        keyIgnored = true;
        dialog->reject();
      }
    });
    patience.start(5000);
    const DeviceErrorChoice choice = ShowDeviceErrorBox(
        nullptr, QStringLiteral("Tillview"), QStringLiteral("COM2Device Error !"),
        {"COM2", REGILINK_ENODEV, libraryProblem.toStdString()}, roots_);
    QVERIFY(!keyIgnored);
    QVERIFY(script.Done());
    QCOMPARE(chooserShown, chooserOpens);
    // Only an accepted chooser gives kStartOnNewPort; every other row must end.
    QCOMPARE(choice, chooserOpens ? DeviceErrorChoice::kStartOnNewPort : DeviceErrorChoice::kEnd);
  }

  void theChooserWritesTheChoiceToTheSettingsFile() {
    QStringList listed;
    QString selectedAtFirst;
    ModalScript script({
        [](QWidget* modal) { return ClickIn<QMessageBox>(modal, "choosePort"); },
        [&](QWidget* modal) {
          auto* chooser = dynamic_cast<PortChooser*>(modal);
          if (chooser == nullptr) {
            return false;
          }
          auto* list = chooser->findChild<QListWidget*>(QStringLiteral("ports"));
          for (int row = 0; row < list->count(); ++row) {
            listed << list->item(row)->text();
          }
          selectedAtFirst = list->currentItem() ? list->currentItem()->text() : QString();
          // The last row is the simulated register, which is listed after the by-id link. Choosing
          // it is what writes COM2=sim.
          list->setCurrentRow(list->count() - 1);
          Click(ButtonNamed(chooser, "useThisPort"));
          return true;
        },
    });
    const DeviceErrorChoice choice = Show(REGILINK_EACCES);
    QVERIFY(script.Done());
    QCOMPARE(choice, DeviceErrorChoice::kStartOnNewPort);
    // There are two rows: the link from init, then the simulated register.
    QCOMPARE(listed.size(), 2);
    QVERIFY2(listed[0].startsWith(QString::fromStdString(
                 (roots_.byIdFolder / "usb-Tillview_Register-if00-port0").string() + "\n    " +
                 adapter_.Device() + " · you may open it · free")),
             qPrintable(listed[0]));
    QVERIFY(listed[1].startsWith(QStringLiteral("The simulated register")));
    // The first real port is selected when the chooser opens.
    QCOMPARE(selectedAtFirst, listed[0]);
    const std::string settings = Contents(folder_ / "config" / "regilink" / "ports");
    QVERIFY2(settings.ends_with("\nCOM2=sim\n"), settings.c_str());
  }

  void aCancelledChooserComesBackToTheBox() {
    int boxes = 0;
    // ++boxes gives 1, a nonzero value, so the step succeeds after its click and also counts the
    // first box.
    ModalScript script({
        [&](QWidget* modal) { return ClickIn<QMessageBox>(modal, "choosePort") && ++boxes; },
        [](QWidget* modal) {
          auto* chooser = dynamic_cast<PortChooser*>(modal);
          if (chooser != nullptr) {
            Reject(chooser);
          }
          return chooser != nullptr;
        },
        [&](QWidget* modal) {
          auto* box = qobject_cast<QMessageBox*>(modal);
          if (box != nullptr) {
            ++boxes;
            Click(box->button(QMessageBox::Ok));
          }
          return box != nullptr;
        },
    });
    QCOMPARE(Show(REGILINK_EBUSY), DeviceErrorChoice::kEnd);
    QVERIFY(script.Done());
    // A count of two means the box came back after the chooser was cancelled.
    QCOMPARE(boxes, 2);
    QVERIFY(!fs::exists(folder_ / "config"));
  }

  void aChoiceThatCannotBeKeptIsToldAndTheChooserStays() {
    // A file where the settings folder belongs.
    fs::create_directories(folder_ / "config");
    // A plain file stands where the regilink settings folder must go, so writing the choice fails.
    std::ofstream(folder_ / "config" / "regilink") << "not a folder";
    QString warning;
    ModalScript script({
        [](QWidget* modal) { return ClickIn<QMessageBox>(modal, "choosePort"); },
        [](QWidget* modal) { return ClickIn<PortChooser>(modal, "useThisPort"); },
        [&](QWidget* modal) {
          auto* box = qobject_cast<QMessageBox*>(modal);
          // The main box is shown with a null parent. Skipping parentless boxes makes this step
          // wait for the warning box, which does have a parent.
          if (box == nullptr || box->parent() == nullptr) {
            return false;
          }
          warning = box->text();
          Click(box->button(QMessageBox::Ok));
          return true;
        },
        [](QWidget* modal) {
          auto* chooser = dynamic_cast<PortChooser*>(modal);
          if (chooser != nullptr) {
            Reject(chooser);
          }
          return chooser != nullptr;
        },
        [](QWidget* modal) {
          auto* box = qobject_cast<QMessageBox*>(modal);
          if (box != nullptr) {
            Click(box->button(QMessageBox::Ok));
          }
          return box != nullptr;
        },
    });
    // The sequence is: warning acknowledged, chooser still in front and rejected, box back, OK,
    // then kEnd.
    QCOMPARE(Show(REGILINK_ENODEV), DeviceErrorChoice::kEnd);
    QVERIFY(script.Done());
    QVERIFY2(
        warning.startsWith(QStringLiteral("Tillview cannot keep the choice: cannot write in ")),
        qPrintable(warning));
  }

  void noChooserWhenAnotherPortCannotHelp() {
    // Starts true, so a run in which no box is seen also fails the check.
    bool hasChooser = true;
    ModalScript script({[&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (box != nullptr) {
        hasChooser = ButtonNamed(box, "choosePort") != nullptr;
        Click(box->button(QMessageBox::Ok));
      }
      return box != nullptr;
    }});
    const QString caption = QStringLiteral("Tillview");
    QCOMPARE(ShowDeviceErrorBox(nullptr, caption, QStringLiteral("COM2Device Error !"),
                                {"COM2", REGILINK_ENODEV, "cannot find libregilink.so.1"}, roots_),
             DeviceErrorChoice::kEnd);
    QVERIFY(!hasChooser);
  }

  // The program's own path: the engine's device error reaches the host, the user chooses the
  // simulated register, and the host has the link opened again on it.
  void theHostOpensThePortChosen() {
    // Points the host at the test's by-id folder. It is unset right after the call so the other
    // tests are not affected.
    setenv("TILLVIEW_SERIAL_BY_ID", roots_.byIdFolder.c_str(), 1);
    QtHost host;
    std::vector<std::string> startedAgainOn;
    // Records each port name the host is asked to start again on.
    host.SetPortChosen([&](const std::string& portName) { startedAgainOn.push_back(portName); });
    QString reason;
    ModalScript script({
        [&](QWidget* modal) {
          auto* box = qobject_cast<QMessageBox*>(modal);
          if (box != nullptr) {
            reason = box->informativeText();
          }
          return ClickIn<QMessageBox>(modal, "choosePort");
        },
        [](QWidget* modal) {
          auto* chooser = dynamic_cast<PortChooser*>(modal);
          if (chooser == nullptr) {
            return false;
          }
          auto* list = chooser->findChild<QListWidget*>(QStringLiteral("ports"));
          list->setCurrentRow(list->count() - 1);
          Click(ButtonNamed(chooser, "useThisPort"));
          return true;
        },
    });
    QVERIFY(host.ShowLinkFailure(kProgramTitle, "COM2Device Error !", {"COM2", REGILINK_EBUSY}));
    unsetenv("TILLVIEW_SERIAL_BY_ID");
    QVERIFY(script.Done());
    // Exactly one restart, on the port that failed, with its setting now changed to sim.
    QCOMPARE(startedAgainOn, std::vector<std::string>{"COM2"});
    QVERIFY2(reason.startsWith(QStringLiteral("COM2 is /dev/ttyS1 (its default), but it is in use "
                                              "by another program.")),
             qPrintable(reason));
    const std::string settings = Contents(folder_ / "config" / "regilink" / "ports");
    QVERIFY2(settings.ends_with("\nCOM2=sim\n"), settings.c_str());
  }

  void theWindowIconIsTheMenuEntrysInEverySize() {
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    // The application icon must carry both the 16 and the 256 pixel images.
    QVERIFY(sizes.contains(QSize(256, 256)));
  }

 private:
  // Clicks the named button once a window of the kind is in front.
  template <typename Window>
  static bool ClickIn(QWidget* modal, const char* button) {
    // Returns false when the front window is not of the kind or lacks the button, so the step
    // waits for the next tick.
    auto* window = dynamic_cast<Window*>(modal);
    if (window == nullptr || ButtonNamed(window, button) == nullptr) {
      return false;
    }
    Click(ButtonNamed(window, button));
    return true;
  }

  // Uses a fixed title, port COM2 and an empty library problem, so the box always offers the
  // chooser button.
  DeviceErrorChoice Show(std::int32_t status) {
    return ShowDeviceErrorBox(
        nullptr, QStringLiteral("    ARCO  :  il piccolo grande Registratore di Cassa"),
        QStringLiteral("COM2Device Error !"), {"COM2", status, ""}, roots_);
  }

  fs::path folder_;
  SerialPortRoots roots_;
  // The pseudo-terminal that the by-id link in init points to. Its device name is also what the
  // chooser row shows.
  PseudoTerminal adapter_;
};

}  // namespace tillview::testing

QTEST_MAIN(tillview::testing::DeviceErrorBoxTest)
#include "device_error_box_test.moc"
