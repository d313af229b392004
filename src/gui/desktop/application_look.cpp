/*
 * Sets the same global look as the plain variant plus the desktop file name. MakeWindowIcon
 * gathers every PNG under the resource folder :/hicolor, subfolders included, into one QIcon, so
 * the icon offers each size stored there.
 */
#include "gui/desktop/application_look.h"

#include <QApplication>
#include <QDirIterator>
#include <QStyle>
#include <QStyleFactory>

namespace tillview {

void ApplyApplicationLook(QApplication& application) {
  QApplication::setApplicationName(QString::fromLatin1(kApplicationName));
  QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
  if (fusion != nullptr) {
    QApplication::setStyle(fusion);
    QApplication::setPalette(fusion->standardPalette());
  }
  QApplication::setWindowIcon(MakeWindowIcon());
  // Desktops match the windows to the menu entry, and its icon, by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral(TILLVIEW_APP_ID));
  // The program does not quit when its last window closes; it must be ended explicitly.
  application.setQuitOnLastWindowClosed(false);
}

QIcon MakeWindowIcon() {
  QIcon icon;
  // Each file added becomes one more size of the icon; a missing or empty resource folder yields
  // an empty QIcon.
  for (QDirIterator size(QStringLiteral(":/hicolor"), {QStringLiteral("*.png")}, QDir::Files,
                         QDirIterator::Subdirectories);
       size.hasNext();) {
    icon.addFile(size.next());
  }
  return icon;
}

}  // namespace tillview
