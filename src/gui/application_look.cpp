/*
 * Sets the application's name, the Fusion style with Fusion's own standard palette and the window
 * icon on Qt's global state, and keeps the program running with no window open.
 */
#include "gui/application_look.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "gui/keyboard_art.h"

namespace tillview {

void ApplyApplicationLook(QApplication& application) {
  QApplication::setApplicationName(QString::fromLatin1(kApplicationName));
  QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
  // When Fusion is not available, the platform's default style and palette stay in place.
  if (fusion != nullptr) {
    QApplication::setStyle(fusion);
    QApplication::setPalette(fusion->standardPalette());
  }
  QApplication::setWindowIcon(MakeWindowIcon());
  // Closing the last window does not end the event loop, so the program has to be ended
  // explicitly.
  application.setQuitOnLastWindowClosed(false);
}

}  // namespace tillview
