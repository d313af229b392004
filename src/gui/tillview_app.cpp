#include "gui/tillview_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTime>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "core/engine.h"
#include "core/main_loop.h"
#include "link/library_link.h"

namespace tillview {
namespace {

class PanelWindow;

class QtHost : public Host {
 public:
  void Attach(Engine* engine, PanelWindow* window) {
    engine_ = engine;
    window_ = window;
  }
  void PumpEvents() override;
  void ShowMessage(std::string_view caption, std::string_view text) override {
    QMessageBox::information(nullptr, QString::fromLatin1(caption.data(), caption.size()),
                             QString::fromLatin1(text.data(), text.size()));
  }
  [[noreturn]] void EndProcess() override {
    std::fflush(nullptr);
    std::_Exit(0);
  }
  double TimeOfDay() override { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }

 private:
  Engine* engine_ = nullptr;
  PanelWindow* window_ = nullptr;
};

class PanelWindow : public QWidget {
 public:
  explicit PanelWindow(Engine& engine) : engine_(engine), display_(this) {
    setWindowTitle("    ARCO  :  il piccolo grande Registratore di Cassa");
    setFixedSize(640, 478);
    display_.setGeometry(288, 104, 289, 41);
    display_.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  void Apply() { display_.setText(QString::fromLatin1(engine_.panel.Display.Caption.c_str())); }

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::WindowActivate && !engine_.started) {
      ActivatePanel(engine_);
    }
    return QWidget::event(event);
  }

 private:
  Engine& engine_;
  QLabel display_;
};

void QtHost::PumpEvents() {
  window_->Apply();
  QCoreApplication::processEvents();
}

}  // namespace

int RunTillview(int argc, char** argv) {
  QApplication application(argc, argv);
  std::string reason;
  std::unique_ptr<RegisterLink> link = LoadRegisterLink(reason);
  if (!reason.empty()) {
    std::cerr << "tillview: " << reason << '\n';
  }
  QtHost host;
  Engine engine(*link, host);
  PanelWindow window(engine);
  host.Attach(&engine, &window);
  window.show();
  return QApplication::exec();
}

}  // namespace tillview
