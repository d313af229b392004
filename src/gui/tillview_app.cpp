#include "gui/tillview_app.h"

#include <QApplication>
#include <iostream>
#include <memory>
#include <string>

#include "gui/application_look.h"
#include "gui/banner_window.h"
#include "gui/qt_host.h"
#include "gui/video_window.h"
#include "link/library_link.h"
#include "state/engine.h"

namespace tillview {

int RunTillview(int argc, char** argv) {
  QApplication application(argc, argv);
  ApplyApplicationLook(application);

  std::string reason;
  std::unique_ptr<RegisterLink> link = LoadRegisterLink(reason);
  if (!reason.empty()) {
    std::cerr << "tillview: " << reason << '\n';
  }

  QtHost host;
  Engine engine(*link, host);
  VideoWindow video(engine);
  BannerWindow banner(engine.panel);
  host.SetPanelView([&video, &banner] {
    video.ApplyPanel();
    banner.ApplyPanel();
  });
  host.SetMessageParent(&video);
  video.show();
  // Desktops activate a window that appears; ask for it too, for an X server without a window
  // manager.
  video.activateWindow();
  // The panel's first activation starts the register's main loop, which never returns; the
  // program ends from inside it (off key, closing the panel, or a link that cannot be opened).
  return QApplication::exec();
}

}  // namespace tillview
