/*
 * The dialog is deleted once closed, so the caller has to pass one created with new and keep no
 * pointer to it after closing.
 */
#include "gui/desktop/open_beside.h"

#include <QDialog>
#include <QString>

namespace tillview {

void OpenBeside(QDialog* dialog, const char* objectName) {
  dialog->setObjectName(QString::fromLatin1(objectName));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::NonModal);
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

}  // namespace tillview
