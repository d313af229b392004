/*
 * Builds the fixed-size Banner window with its one read-only text box, placed and sized in twips,
 * and keeps it in step with the Panel it holds by reference. ApplyPanel compares the panel's
 * Pubblicita box and BannerVisible flag with copies kept from the previous call and touches the
 * widgets only where they differ. PanelChanged lets a caller check first whether a call is needed.
 * The constructor calls ApplyPanel once, so the window matches the panel from the start.
 */
#include "gui/banner_window.h"

#include <QPalette>
#include <QPlainTextEdit>

#include "gui/fonts.h"
#include "gui/keyboard_art.h"
#include "gui/panel_values.h"
#include "gui/twips.h"

namespace tillview {
namespace {

constexpr const char* kBannerCaption = "    Caratteristiche Principali:";

}  // namespace

BannerWindow::BannerWindow(const Panel& panel) : QWidget(nullptr), panel_(panel) {
  setObjectName(QStringLiteral("Banner"));
  setWindowTitle(QString::fromLatin1(kBannerCaption));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(ClientSizeOfOuter(11640, 2565));
  move(TwipsPoint(2865, 8265));
  setWindowIcon(MakeWindowIcon());

  pubblicita_ = new QPlainTextEdit(this);
  pubblicita_->setObjectName(QStringLiteral("Pubblicita"));
  pubblicita_->setGeometry(TwipsRect(240, 240, 11175, 2055));
  pubblicita_->setFont(PanelFont(kFaceArial, 36, false));
  // A message longer than the box is wrapped onto its second line rather than cut off.
  pubblicita_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  pubblicita_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pubblicita_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The text box shows what the script says; typing into it would change nothing.
  pubblicita_->setReadOnly(true);
  pubblicita_->setFocusPolicy(Qt::NoFocus);
  ApplyPanel();
}

bool BannerWindow::PanelChanged() const {
  // Before the first ApplyPanel everything counts as changed, so the first call always refreshes
  // both parts.
  return !shownOnce_ || !(panel_.Pubblicita == shownText_) || panel_.BannerVisible != shownVisible_;
}

void BannerWindow::ApplyPanel() {
  const TextBoxData& text = panel_.Pubblicita;
  // The comparison is on the whole TextBoxData, so a change to any one field redoes the text, both
  // colours and the box's visibility together.
  if (!shownOnce_ || text != shownText_) {
    pubblicita_->setPlainText(PanelText(text.Text));
    QPalette colors = pubblicita_->palette();
    colors.setColor(QPalette::Base, PanelColor(text.BackColor));
    colors.setColor(QPalette::Text, PanelColor(text.ForeColor));
    pubblicita_->setPalette(colors);
    pubblicita_->setVisible(text.Visible);
    shownText_ = text;
  }
  // The window's own visibility is set only when the flag changes, so an unchanged panel neither
  // re-shows nor re-hides it on each call.
  if (!shownOnce_ || panel_.BannerVisible != shownVisible_) {
    setVisible(panel_.BannerVisible);
    shownVisible_ = panel_.BannerVisible;
  }
  shownOnce_ = true;
}

}  // namespace tillview
