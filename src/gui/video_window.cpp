/*
 * A fixed-size top-level window draws the till: a picture read from the work folder, or a keyboard
 * drawn in code, with labels for the display, symbol, receipt and keys placed from twips areas.
 * ApplyPanel copies the engine's panel into these widgets, touching only the fields that changed
 * since the last call. The first window activation starts the main loop through a zero timer.
 * Clicks on keys, the off key and the demo area are handed to the engine. Closing the window
 * always ends the program.
 */
#include "gui/video_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPainter>
#include <QTimer>

#include "core/main_loop.h"
#include "core/panel_events.h"
#include "gui/art_widget.h"
#include "gui/fonts.h"
#include "gui/keyboard_art.h"
#include "gui/link_lamp.h"
#include "gui/panel_label.h"
#include "gui/panel_values.h"
#include "gui/twips.h"
#include "panel/key_layout.h"
#include "panel/panel_layout.h"
#include "state/engine.h"

namespace tillview {
namespace {

// This fill lies under the picture or the drawn keyboard, so any part they leave uncovered shows
// light yellow.
const QColor kLightYellow(255, 255, 224);
const QColor kKeyGrey(192, 192, 192);
const QColor kKeyTextGrey(128, 128, 128);

// The size is passed explicitly because a string_view need not be null-terminated.
QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The point and minus keys show their captions in the desktop's text colour, the others in
// dark grey.
QColor KeyTextColor(std::string_view name) {
  // These are the same names the key table gives its keys.
  if (name == "KeyMeno" || name == "KeyPoint") {
    return PanelColor(Color::WindowText());
  }
  return kKeyTextGrey;
}

}  // namespace

// With no parent the widget is its own top-level window.
VideoWindow::VideoWindow(Engine& engine) : QWidget(nullptr), engine_(engine) {
  setObjectName(QStringLiteral("Video"));
  setWindowTitle(PanelText(kProgramTitle));
  // CustomizeWindowHint turns the default decorations off, so only the title, system menu and
  // close button listed here are shown; there are no minimise or maximise buttons.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // Worked example: 9600 / 15 = 640 and 7170 / 15 = 478, so the client area is 640 − 6 = 634 by
  // 478 − 6 − 19 = 453 pixels.
  setFixedSize(ClientSizeOfOuter(9600, 7170));
  // 555 / 15 = 37 and 330 / 15 = 22, so the window is placed at (37, 22).
  move(TwipsPoint(555, 330));
  setFont(PanelFont(kFaceSansSerif, 9.75, true));
  setWindowIcon(MakeWindowIcon());
  // The controls must exist before ApplyPanel, which writes to their pointers.
  BuildControls();
  ApplyPanel();
}

void VideoWindow::BuildControls() {
  using Border = PanelLabel::Border;
  using Background = PanelLabel::Background;
  using Style = PanelLabel::Style;
  // The display and the symbol field share this font and its right alignment.
  const QFont displayFont = PanelFont(kFaceAnzio, 24, true, true);
  const QFont smallFont = PanelFont(kFaceSansSerif, 8.25, true);
  const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

  // Every control is created as a child of this window, so Qt deletes them along with it.
  scontrino_ = new PanelLabel(
      this, QStringLiteral("Scontrino"), TwipsRect(kScontrinoArea),
      Style{PanelFont(kFaceCourierNew, 9.75, true), topLeft, Border::Single, Background::Opaque});
  label1_ = new PanelLabel(this, QStringLiteral("Label1"), TwipsRect(kLabel1Area),
                           Style{smallFont, topLeft, Border::None, Background::Opaque});
  display_ = new PanelLabel(this, QStringLiteral("Display"), TwipsRect(kDisplayArea),
                            Style{displayFont, right, Border::Single, Background::Opaque});
  // The symbol field lies over the left end of the display, without a background of its own.
  simbolo_ = new PanelLabel(this, QStringLiteral("Simbolo"), TwipsRect(kSimboloArea),
                            Style{displayFont, right, Border::None, Background::Transparent});
  // On the printer's cover.
  lamp_ = new LinkLamp(this, QRect(190, 254, 16, 16));

  // Later siblings stack above earlier ones, which is why the finger is made last, over every key.
  for (const KeyLabel& key : kKeyLabels) {
    AddKeyLabel(key);
  }

  auto* offKey =
      new ArtWidget(this, QStringLiteral("OffKey"), TwipsRect(kOffKeyArea), &PaintOnOffKey);
  // The off key ends the program the same way the close button does.
  offKey->SetClickHandler([this] { EndProgram(engine_); });

  // A click area over the model logo.
  auto* demo = new PanelLabel(this, QStringLiteral("Demo"), TwipsRect(kDemoArea),
                              Style{font(), topLeft, Border::None, Background::Transparent});
  demo->SetClickHandler([this] { ClickDemoLabel(engine_); });

  // The finger lies over everything else and lets clicks through to the key beneath it.
  dito_ = new ArtWidget(this, QStringLiteral("Dito"), TwipsRect(kDitoArea), &PaintFinger);
  dito_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VideoWindow::AddKeyLabel(const KeyLabel& key) {
  // NO SALE is the only key drawn in a smaller serif face.
  const bool noSale = key.Name == "KeyNS";
  const QFont font =
      noSale ? PanelFont(kFaceSerif, 6.75, true) : PanelFont(kFaceSansSerif, 8.25, true);
  auto* label = new PanelLabel(
      this, FromView(key.Name), TwipsRect(key.Left, key.Top, kKeyWidth, kKeyHeight),
      PanelLabel::Style{font, Qt::AlignCenter, PanelLabel::Border::Key,
                        PanelLabel::Background::Opaque, PanelLabel::Overflow::Squeeze});
  label->SetCaption(FromView(key.Caption));
  label->SetColors(kKeyGrey, KeyTextColor(key.Name));
  if (key.KeyText.empty()) {
    return;  // NO SALE has a finger position but does nothing when clicked
  }
  // The lambda keeps its own std::string copy of the key text, passed to the engine on every
  // click.
  label->SetClickHandler(
      [this, keyText = std::string(key.KeyText)] { StrikePanelKey(engine_, keyText); });
}

void VideoWindow::ApplyPanel() {
  const Panel& panel = engine_.panel;
  // This early return relies on Panel's equality and on shown_ holding the last panel that was
  // applied.
  if (shownOnce_ && shown_ == panel) {
    return;
  }
  // The first call applies every field, because shown_ does not yet hold anything that was drawn.
  const bool all = !shownOnce_;
  if (all || panel.Display != shown_.Display) {
    display_->Apply(panel.Display);
  }
  if (all || panel.Simbolo != shown_.Simbolo) {
    // The symbol field is transparent: only its caption and text colour show.
    simbolo_->Apply(panel.Simbolo);
  }
  if (all || panel.Scontrino != shown_.Scontrino) {
    scontrino_->Apply(panel.Scontrino);
  }
  if (all || panel.Label1 != shown_.Label1) {
    label1_->Apply(panel.Label1);
  }
  if (all || panel.LinkLamp != shown_.LinkLamp) {
    lamp_->Apply(panel.LinkLamp);
  }
  if (all || panel.Dito != shown_.Dito) {
    dito_->move(TwipsPoint(panel.Dito.Left, panel.Dito.Top));
    dito_->setVisible(panel.Dito.Visible);
  }
  // The window is restored only when VideoNormalState turns on, or on the first apply. While the
  // flag stays on, the user can still minimise the window without it being restored again on every
  // apply.
  if (panel.VideoNormalState && (all || !shown_.VideoNormalState)) {
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
  }
  // This is a full copy, which later calls compare against.
  shown_ = panel;
  shownOnce_ = true;
}

bool VideoWindow::LoadPicture(const QString& path) {
  QImage picture;
  // When the load fails, picture_ is left as it was, so the window keeps showing the previous
  // image or the drawn keyboard.
  if (!picture.load(path)) {
    return false;
  }
  picture_ = std::move(picture);
  update();
  return true;
}

bool VideoWindow::event(QEvent* event) {
  // The base class handles the event first, and its result is returned unchanged.
  const bool handled = QWidget::event(event);
  // The activated_ flag makes sure only the first activation starts the main loop.
  if (event->type() == QEvent::WindowActivate && !activated_) {
    activated_ = true;
    // The main loop never returns: it runs from the event loop once this event is handled, and
    // dispatches every later event from its own pump.
    QTimer::singleShot(0, this, [this] { RunFirstActivation(); });
  }
  return handled;
}

void VideoWindow::RunFirstActivation() {
  // A missing or unreadable ecrtop.bmp is ignored here, and the keyboard is drawn instead.
  const std::filesystem::path picture = engine_.workFolder / "ecrtop.bmp";
  LoadPicture(QString::fromStdString(picture.string()));
  ActivatePanel(engine_);
}

void VideoWindow::closeEvent(QCloseEvent* event) {
  // The close is always accepted; the engine is then told to end.
  event->accept();
  EndProgram(engine_);
}

const QPixmap& VideoWindow::DrawnKeyboard() {
  const qreal ratio = devicePixelRatioF();
  // The keyboard is drawn once and redrawn only when the pixel ratio changes, for example on a
  // move to another screen. At ratio 2 the pixmap has twice the logical size in device pixels but
  // is painted at logical size.
  if (drawnKeyboard_.isNull() || drawnKeyboard_.devicePixelRatio() != ratio) {
    drawnKeyboard_ = QPixmap(kKeyboardPictureSize * ratio);
    drawnKeyboard_.setDevicePixelRatio(ratio);
    QPainter painter(&drawnKeyboard_);
    PaintKeyboard(painter);
  }
  return drawnKeyboard_;
}

void VideoWindow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), kLightYellow);
  // A loaded picture takes the place of the drawn keyboard; both are drawn from the top-left
  // corner.
  if (!picture_.isNull()) {
    painter.drawImage(QPoint(0, 0), picture_);
  } else {
    painter.drawPixmap(QPoint(0, 0), DrawnKeyboard());
  }
}

}  // namespace tillview
