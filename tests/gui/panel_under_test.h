#pragma once

#include <QFile>
#include <QMouseEvent>
#include <QPoint>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <filesystem>

#include "core/till.h"
#include "gui/panel/panel_label.h"
#include "gui/panel/video_window.h"
#include "test_engine.h"

namespace tillview::testing {

// The panel window on a scripted register and a fake host. The window is never shown, so no
// desktop activation starts the main loop behind a test's back; tests send the events they mean.
struct PanelUnderTest {
  explicit PanelUnderTest(std::filesystem::path folder = "/nonexistent-tillview-test-folder")
      : test(std::move(folder)), till(test.engine), window(till) {}

  QWidget* Control(const char* name) const {
    return window.findChild<QWidget*>(QString::fromLatin1(name));
  }
  PanelLabel* Label(const char* name) const {
    return window.findChild<PanelLabel*>(QString::fromLatin1(name));
  }
  void Click(const char* name) const {
    QWidget* control = Control(name);
    QVERIFY2(control != nullptr, name);
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
  }

  TestEngine test;
  Till till;  // the window's handle on the engine the test looks into
  VideoWindow window;
};

// Writes a demonstration script of one message into `folder`, so that the logo has something to
// start. False when it cannot be written.
inline bool WriteDemoScript(const QTemporaryDir& folder) {
  QFile script(folder.filePath(QStringLiteral("Demo")));
  return script.open(QIODevice::WriteOnly) && script.write("mess Benvenuti\n") > 0;
}

}  // namespace tillview::testing
