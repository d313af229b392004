/*
 * Builds the About box as a message box parented to the panel. It shows the program's name with
 * the version macro, a sentence on what the program does, and the panel's window icon at 64
 * pixels, then hands the box to OpenBeside to be shown.
 */
#include "gui/panel/about_box.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "gui/desktop/open_beside.h"

namespace tillview {
namespace {

// The context must match the one given to QT_TRANSLATE_NOOP below: that macro only marks the
// strings for extraction, and this lookup finds their translations.
QString Translated(const char* text) {
  return QCoreApplication::translate("AboutBox", text);
}

}  // namespace

void ShowAbout(QWidget& panel) {
  auto* box = new QMessageBox(QMessageBox::NoIcon,
                              Translated(QT_TRANSLATE_NOOP("AboutBox", "About Tillview")),
                              Translated(QT_TRANSLATE_NOOP("AboutBox", "Tillview %1"))
                                  .arg(QString::fromLatin1(TILLVIEW_VERSION)),
                              QMessageBox::Close, &panel);
  box->setInformativeText(Translated(QT_TRANSLATE_NOOP(
      "AboutBox",
      "Mirrors the cash register on this screen: its display, its receipt and its keys, and "
      "keeps every line it prints in the shop's journal.")));
  box->setIconPixmap(panel.windowIcon().pixmap(64, 64));
  OpenBeside(box, "AboutBox");
}

}  // namespace tillview
