/*
 * Shows the shop folder's path in a message box parented to the panel, with selectable text and an
 * Open Folder button that opens the folder in the desktop's file manager. The button is rewired so
 * that it opens the folder and leaves the box up.
 */
#include "gui/shop/shop_folder_box.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "gui/desktop/open_beside.h"

namespace tillview {
namespace {

// The context must be the same one that QT_TRANSLATE_NOOP marks at each call, so the translations
// extracted for those strings are found here.
QString Translated(const char* text) {
  return QCoreApplication::translate("ShopFolderBox", text);
}

}  // namespace

void ShowShopFolder(QWidget& panel, const std::filesystem::path& folder) {
  const QString path = QString::fromStdString(folder.string());
  // The box is created on the heap with the panel as its Qt parent, so the panel owns it and it
  // outlives this function.
  auto* box = new QMessageBox(
      QMessageBox::Information, Translated(QT_TRANSLATE_NOOP("ShopFolderBox", "Shop Folder")),
      Translated(QT_TRANSLATE_NOOP("ShopFolderBox", "This shop's files are in\n%1")).arg(path),
      QMessageBox::Close, &panel);
  box->setInformativeText(Translated(QT_TRANSLATE_NOOP(
      "ShopFolderBox",
      "The articles (art), the register's port (porta), the subtotal's label (subtot), the "
      "demonstration (Demo) and the journal are kept there.")));
  box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  QPushButton* open = box->addButton(Translated(QT_TRANSLATE_NOOP("ShopFolderBox", "&Open Folder")),
                                     QMessageBox::ActionRole);
  // The object name lets the button be found by that name.
  open->setObjectName(QStringLiteral("openShopFolder"));
  // The box stays open after the button: the path may still be wanted.
  open->disconnect();
  QObject::connect(open, &QPushButton::clicked, box,
                   [path] { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
  OpenBeside(box, "ShopFolderBox");
}

}  // namespace tillview
