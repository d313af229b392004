#include "gui/panel/video_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "core/till.h"
#include "gui/desktop/application_look.h"
#include "gui/desktop/fit_screen.h"
#include "gui/desktop/fonts.h"
#include "gui/desktop/panel_values.h"
#include "gui/panel/art_widget.h"
#include "gui/panel/banner_strip.h"
#include "gui/panel/key_navigation.h"
#include "gui/panel/keyboard_art.h"
#include "gui/panel/link_lamp_view.h"
#include "gui/panel/panel_accessibility.h"
#include "gui/panel/panel_label.h"
#include "gui/panel/pc_keyboard.h"
#include "gui/panel/shop_picture.h"
#include "gui/panel/twips.h"
#include "gui/panel/view_size.h"
#include "gui/panel/view_size_choice.h"
#include "panel/key_layout.h"
#include "panel/panel_layout.h"

namespace tillview {
namespace {

const QColor kLightYellow(255, 255, 224);
const QColor kKeyGrey(192, 192, 192);
const QColor kKeyTextGrey(128, 128, 128);

// What the register-interface library names the device of its simulated register.
constexpr std::string_view kSimulatedRegisterDevice = "simulated register";

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The point and minus keys show their captions in the desktop's text colour, the others in
// dark grey.
QColor KeyTextColor(std::string_view name) {
  if (name == "KeyMeno" || name == "KeyPoint") {
    return PanelColor(Color::WindowText());
  }
  return kKeyTextGrey;
}

// What a key does, as a screen reader says it: "Department 1". The words are marked for the
// catalogue with the key table.
QString KeyWords(const KeyLabel& key) {
  return QCoreApplication::translate("KeyWords", std::string(key.Words).c_str());
}

// "Department 1 (DEP1)" and the PC keys that strike the key.
QString KeyToolTip(const KeyLabel& key) {
  const QString title = KeyWords(key) + " (" + FromView(key.Caption) + ")";
  const QStringList pcKeys = PcKeysOf(key.Name);
  if (pcKeys.isEmpty()) {
    return title + "\n" + VideoWindow::tr("On the register's own keyboard only");
  }
  return title + "\n" +
         (pcKeys.size() > 1 ? VideoWindow::tr("PC keys: %1") : VideoWindow::tr("PC key: %1"))
             .arg(pcKeys.join(VideoWindow::tr(" or ")));
}

// The key as it lies on the keyboard: "5" pressed with Shift is "%", and released after Shift
// it is "5" again. Where the window system gives no scan code, the key the toolkit names.
int PhysicalKey(const QKeyEvent& event) {
  return event.nativeScanCode() != 0 ? static_cast<int>(event.nativeScanCode()) : event.key();
}

}  // namespace

VideoWindow::VideoWindow(Till& till)
    : QWidget(nullptr),
      till_(till),
      heldKeys_(AskX11ToLeaveHeldKeysDown() ? HeldKeys::Releases::kAllReal
                                            : HeldKeys::Releases::kRepeatsMarked) {
  setObjectName(QStringLiteral("Video"));
  setWindowTitle(PanelText(kProgramTitle));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(kKeyboardPictureSize);
  move(TwipsPoint(555, 330));
  setFont(PanelFont(kFaceSansSerif, 9.75, true));
  setWindowIcon(MakeWindowIcon());
  InstallPanelAccessibility();
  BuildControls();
  ChainKeysForTheKeyboard();
  viewSizeChoice_ = new ViewSizeChoice(
      *this,
      ViewSizeChoice::Panel{[this] { return OfferedViewSizes(); }, [this] { return ViewSize(); },
                            [this](int percent) { return ChooseViewSize(percent); }});
  // The window holds the focus until the keyboard moves it onto a key, so that a stray Space
  // strikes nothing. A click on the window's background takes it back there.
  setFocusPolicy(Qt::ClickFocus);
  setFocus();
  ApplyPanel();
  chosenViewSize_ = KeptViewSize();
  FitViewSize();
}

void VideoWindow::BuildControls() {
  using Border = PanelLabel::Border;
  using Background = PanelLabel::Background;
  using Style = PanelLabel::Style;
  const QFont displayFont = PanelFont(kFaceAnzio, 24, true, true);
  const QFont smallFont = PanelFont(kFaceSansSerif, 8.25, true);
  const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

  scontrino_ = Placed(new PanelLabel(this, QStringLiteral("Scontrino"), TwipsRect(kScontrinoArea),
                                     Style{PanelFont(kFaceCourierNew, 9.75, true), topLeft,
                                           Border::Single, Background::Opaque,
                                           PanelLabel::Overflow::Clip, PanelLabel::Lines::Kept}),
                      kScontrinoArea);
  label1_ = Placed(new PanelLabel(this, QStringLiteral("Label1"), TwipsRect(kLabel1Area),
                                  Style{smallFont, topLeft, Border::None, Background::Opaque}),
                   kLabel1Area);
  display_ = Placed(new PanelLabel(this, QStringLiteral("Display"), TwipsRect(kDisplayArea),
                                   Style{displayFont, right, Border::Single, Background::Opaque}),
                    kDisplayArea);
  // The symbol field lies over the left end of the display, without a background of its own.
  simbolo_ =
      Placed(new PanelLabel(this, QStringLiteral("Simbolo"), TwipsRect(kSimboloArea),
                            Style{displayFont, right, Border::None, Background::Transparent}),
             kSimboloArea);
  display_->setAccessibleName(tr("Display"));
  simbolo_->setAccessibleName(tr("Symbol field"));
  scontrino_->setAccessibleName(tr("Receipt"));
  label1_->setAccessibleName(tr("Diagnostic text"));
  // On the printer's cover.
  const TwipsArea lampArea{188 * kTwipsPerPixel, 250 * kTwipsPerPixel, 20 * kTwipsPerPixel,
                           20 * kTwipsPerPixel};
  lamp_ = Placed(new LinkLampView(this, TwipsRect(lampArea)), lampArea);
  AddAwayNotice(smallFont);
  AddJournalNotice(smallFont);
  AddCashierNotice(smallFont);

  for (const KeyLabel& key : kKeyLabels) {
    AddKeyLabel(key);
  }

  auto* offKey =
      Placed(new ArtWidget(this, QStringLiteral("OffKey"), TwipsRect(kOffKeyArea), &PaintOnOffKey),
             kOffKeyArea);
  offKey->SetClickHandler([this] { till_.End(); });
  offKey->MakeKey(tr("Off"), tr("Off: closes the link to the register and ends Tillview"));

  // A click area over the model logo.
  auto* demo = Placed(new PanelLabel(this, QStringLiteral("Demo"), TwipsRect(kDemoArea),
                                     Style{font(), topLeft, Border::None, Background::Transparent}),
                      kDemoArea);
  demo->SetClickHandler([this] { ClickDemo(); });
  demo->MakeKey(tr("Demonstration"), tr("Starts and stops the demonstration"));

  // The finger lies over everything else and lets clicks through to the key beneath it.
  dito_ = new ArtWidget(this, QStringLiteral("Dito"), TwipsRect(kDitoArea), &PaintFinger);
  dito_->setAttribute(Qt::WA_TransparentForMouseEvents);
  dito_->setAccessibleName(tr("Finger on the key used last"));

  banner_ = new BannerStrip(this, till_.ShownPanel(),
                            QRect(0, kKeyboardPictureSize.height(), kKeyboardPictureSize.width(),
                                  BannerStrip::StripHeight()));
}

void VideoWindow::AddKeyLabel(const KeyLabel& key) {
  // Every key in the one face; NO SALE, the longest caption, is squeezed to its key's width.
  const QFont font = PanelFont(kFaceSansSerif, 8.25, true);
  const TwipsArea area{key.Left, key.Top, kKeyWidth, kKeyHeight};
  auto* label =
      Placed(new PanelLabel(
                 this, FromView(key.Name), TwipsRect(area),
                 PanelLabel::Style{font, Qt::AlignCenter, PanelLabel::Border::Key,
                                   PanelLabel::Background::Opaque, PanelLabel::Overflow::Squeeze}),
             area);
  label->SetCaption(FromView(key.Caption));
  label->SetColors(kKeyGrey, KeyTextColor(key.Name));
  label->MakeKey(KeyWords(key), KeyToolTip(key));
  if (key.KeyText.empty()) {
    return;  // NO SALE has a finger position but does nothing when clicked
  }
  label->SetClickHandler([this, keyText = std::string(key.KeyText)] { till_.StrikeKey(keyText); });
}

// The demonstration strikes its keys on whatever register the link leads to: on a real one it
// rings up sales that are printed and counted. There it starts only once the user says so; the
// simulated register, and stopping, need no question.
void VideoWindow::ClickDemo() {
  if (!till_.DemoRunning() && !DemoScriptInTheShop()) {
    return;
  }
  const LinkLampData& lamp = till_.ShownPanel().LinkLamp;
  const bool realRegister =
      lamp.State != LinkState::NotOpened && lamp.Device != kSimulatedRegisterDevice;
  if (!till_.DemoRunning() && realRegister && !DemoOnTheRealRegisterWanted()) {
    return;
  }
  till_.ClickDemoLabel();
}

// A shop without a script has no demonstration to start: the user is told so, rather than asked
// whether to start one or left with a click that does nothing.
bool VideoWindow::DemoScriptInTheShop() {
  if (till_.HasDemoScript()) {
    return true;
  }
  QMessageBox none(
      QMessageBox::Information, QCoreApplication::translate("VideoWindow", "No Demonstration"),
      QCoreApplication::translate("VideoWindow",
                                  "This shop has no demonstration: its script, a text file "
                                  "named Demo, is not in the shop folder %1.")
          .arg(QString::fromStdString(till_.ShopFolder().string())),
      QMessageBox::Ok, this);
  none.setObjectName(QStringLiteral("NoDemoScript"));
  none.exec();
  return false;
}

bool VideoWindow::DemoOnTheRealRegisterWanted() {
  const LinkLampData& lamp = till_.ShownPanel().LinkLamp;
  const QString where = lamp.Device.empty() ? FromView(lamp.Port)
                                            : QStringLiteral("%1 (%2)").arg(FromView(lamp.Port),
                                                                            FromView(lamp.Device));
  QMessageBox question(
      QMessageBox::Warning,
      QCoreApplication::translate("VideoWindow", "Demonstration on the Register"),
      QCoreApplication::translate("VideoWindow",
                                  "The demonstration strikes real keys on the register on %1: "
                                  "the register rings up its sales, prints them and counts them "
                                  "in its totals.")
          .arg(where),
      QMessageBox::Cancel, this);
  question.setObjectName(QStringLiteral("DemoQuestion"));
  question.setInformativeText(
      QCoreApplication::translate("VideoWindow", "Start the demonstration on this register?"));
  QPushButton* start =
      question.addButton(QCoreApplication::translate("VideoWindow", "&Start the Demonstration"),
                         QMessageBox::AcceptRole);
  start->setObjectName(QStringLiteral("startDemo"));
  question.setDefaultButton(QMessageBox::Cancel);
  question.exec();
  return question.clickedButton() == start;
}

void VideoWindow::ChainKeysForTheKeyboard() {
  for (QObject* child : children()) {
    auto* control = dynamic_cast<ClickableWidget*>(child);
    if (control != nullptr && control->IsKey()) {
      keys_.push_back(control);
    }
  }
  SortInReadingOrder(keys_);
  // The logo, then the off key, come after the keys: Tab and Space do not end the program by
  // chance.
  const auto last = [this](const char* name) {
    const auto found = std::find_if(keys_.begin(), keys_.end(),
                                    [name](QWidget* key) { return key->objectName() == name; });
    std::rotate(found, found + 1, keys_.end());
  };
  last("Demo");
  last("OffKey");
  for (std::size_t index = 1; index < keys_.size(); ++index) {
    setTabOrder(keys_[index - 1], keys_[index]);
  }
}

void VideoWindow::keyPressEvent(QKeyEvent* event) {
  const std::string_view panelKey = PanelKeyFor(event->key(), event->modifiers());
  if (!panelKey.empty()) {
    event->accept();
    // A register's key strikes once however long it is held.
    if (heldKeys_.Press(PhysicalKey(*event), event->isAutoRepeat())) {
      StrikeKey(panelKey);
    }
    return;
  }
  if (IsArrowKey(event->key()) && event->modifiers() == Qt::NoModifier) {
    event->accept();
    MoveFocus(static_cast<Qt::Key>(event->key()));
    return;
  }
  QWidget::keyPressEvent(event);
}

void VideoWindow::keyReleaseEvent(QKeyEvent* event) {
  heldKeys_.Release(PhysicalKey(*event), event->isAutoRepeat());
  QWidget::keyReleaseEvent(event);
}

void VideoWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
    heldKeys_.LetGoOfAll();
  }
  QWidget::changeEvent(event);
}

void VideoWindow::StrikeKey(std::string_view name) {
  const QString wanted = FromView(name);
  for (QWidget* key : keys_) {
    if (key->objectName() == wanted) {
      static_cast<ClickableWidget*>(key)->Strike();
      return;
    }
  }
}

void VideoWindow::MoveFocus(Qt::Key arrow) {
  QWidget* const focused = focusWidget();
  const bool onAKey = std::find(keys_.begin(), keys_.end(), focused) != keys_.end();
  QWidget* next = onAKey ? NeighbourOf(focused, arrow, keys_) : keys_.front();
  if (next != nullptr) {
    // The focus frame shows from now on, as after Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
    next->setFocus(Qt::TabFocusReason);
  }
}

bool VideoWindow::PanelChanged() const {
  return !shownOnce_ || !(shown_ == till_.ShownPanel());
}

void VideoWindow::ApplyPanel() {
  const Panel& panel = till_.ShownPanel();
  if (!PanelChanged()) {
    return;
  }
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
    awayNotice_->setVisible(panel.LinkLamp.State == LinkState::Away);
  }
  if (all || panel.JournalStatus != shown_.JournalStatus) {
    ShowJournalNotice(panel.JournalStatus);
  }
  if (all || panel.Notice != shown_.Notice) {
    ShowCashierNotice(panel.Notice);
  }
  if (all || panel.Dito != shown_.Dito) {
    dito_->move(scale_.Point(panel.Dito.Left, panel.Dito.Top));
    dito_->setVisible(panel.Dito.Visible);
  }
  if (all || panel.BannerVisible != shown_.BannerVisible || panel.Pubblicita != shown_.Pubblicita) {
    ShowBanner();
  }
  if (panel.VideoNormalState && (all || !shown_.VideoNormalState)) {
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
  }
  shown_ = panel;
  shownOnce_ = true;
}

// The window grows by the banner's strip while the demonstration runs, and shrinks back after it;
// the panel's controls keep their places from the window's top left.
void VideoWindow::ShowBanner() {
  banner_->ApplyPanel();
  const int strip = banner_->isVisibleTo(this) ? BannerStrip::StripHeight() : 0;
  setFixedSize(PanelWindowSize(scale_.Percent(), false) + QSize(0, strip));
}

// Read as every shop file is read: a named pipe in the picture's place would otherwise hold the
// start-up for ever, and a giant would freeze it.
bool VideoWindow::LoadPicture(const QString& path) {
  QImage picture;
  if (!ReadShopPicture(path.toStdString(), picture).empty()) {
    return false;
  }
  picture_ = std::move(picture);
  update();
  return true;
}

// The register opens when the panel is first shown, whether or not the desktop gives it the
// focus (a compositor may not: another workspace, focus-stealing prevention). The start-up runs
// from the event loop once the window is up, so that its message box, if any, has a panel to
// stand on.
void VideoWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!shownOnScreen_) {
    shownOnScreen_ = true;
    // The panel never stands larger than the screen it opens on, or is moved to.
    FitViewSize();
    connect(windowHandle(), &QWindow::screenChanged, this, [this] { FitViewSize(); });
    QTimer::singleShot(0, this, [this] { StartOnFirstShow(); });
  }
}

void VideoWindow::StartOnFirstShow() {
  const std::filesystem::path picture = till_.ShopFolder() / "ecrtop.bmp";
  LoadPicture(QString::fromStdString(picture.string()));
  if (till_.Activate() && startPasses_) {
    startPasses_();
  }
}

void VideoWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  till_.End();
}

// The lamp alone is easy to miss at the counter: while the register's device is away, the display
// says so in words, and the cashier stops typing keys the register would never get.
void VideoWindow::AddAwayNotice(QFont font) {
  font.setBold(true);
  awayNotice_ = new QLabel(tr("Register not connected"), this);
  awayNotice_->setObjectName(QStringLiteral("RegisterAway"));
  awayNotice_->setAccessibleName(tr("Register not connected"));
  awayNotice_->setAlignment(Qt::AlignCenter);
  awayNotice_->setAutoFillBackground(true);
  QPalette colours = awayNotice_->palette();
  colours.setColor(QPalette::Window, QColor(192, 0, 0));
  colours.setColor(QPalette::WindowText, Qt::white);
  awayNotice_->setPalette(colours);
  awayNotice_->setFont(font);
  awayNotice_->setAttribute(Qt::WA_TransparentForMouseEvents);
  awayNotice_->setGeometry(TwipsRect(kDisplayArea));
  awayNotice_->hide();
  Placed(awayNotice_, kDisplayArea);
}

// A tool tip and a line on standard error reach nobody at the counter: while the journal cannot
// keep the register's lines, the receipt window says so in words, with what to do, until the
// journal writes again. The receipt's newest lines, at its foot, stay in sight.
void VideoWindow::AddJournalNotice(QFont font) {
  constexpr std::int32_t kNoticeHeight = 1680;
  const TwipsArea area{kScontrinoArea.Left, kScontrinoArea.Top, kScontrinoArea.Width,
                       kNoticeHeight};
  journalNotice_ = new QLabel(this);
  journalNotice_->setObjectName(QStringLiteral("JournalTrouble"));
  journalNotice_->setWordWrap(true);
  journalNotice_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  journalNotice_->setMargin(3);
  journalNotice_->setAutoFillBackground(true);
  journalNotice_->setFrameShape(QFrame::Box);
  QPalette colours = journalNotice_->palette();
  colours.setColor(QPalette::Window, QColor(255, 236, 179));
  colours.setColor(QPalette::WindowText, QColor(96, 0, 0));
  journalNotice_->setPalette(colours);
  journalNotice_->setFont(font);
  journalNotice_->setAttribute(Qt::WA_TransparentForMouseEvents);
  journalNotice_->setGeometry(TwipsRect(area));
  journalNotice_->hide();
  Placed(journalNotice_, area);
}

void VideoWindow::ShowJournalNotice(const std::string& words) {
  // A long path breaks after its slashes rather than running off the notice.
  QString shown = QString::fromStdString(words);
  shown.replace(QChar('/'), QStringLiteral("/\u200b"));
  journalNotice_->setText(shown);
  journalNotice_->setAccessibleName(QCoreApplication::translate("VideoWindow", "Journal trouble"));
  journalNotice_->setAccessibleDescription(QString::fromStdString(words));
  journalNotice_->setVisible(!words.empty());
}

// Between the display and the top row of keys, where the cashier's eyes are: what happened to
// a code or a sale that the register's display does not say.
void VideoWindow::AddCashierNotice(QFont font) {
  constexpr std::int32_t kGap = 45;
  const TwipsArea area{kDisplayArea.Left, kDisplayArea.Top + kDisplayArea.Height + kGap,
                       kDisplayArea.Width, 720};
  cashierNotice_ = new QLabel(this);
  cashierNotice_->setObjectName(QStringLiteral("CashierNotice"));
  cashierNotice_->setWordWrap(true);
  cashierNotice_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  cashierNotice_->setMargin(3);
  cashierNotice_->setAutoFillBackground(true);
  cashierNotice_->setFrameShape(QFrame::Box);
  QPalette colours = cashierNotice_->palette();
  colours.setColor(QPalette::Window, QColor(255, 236, 179));
  colours.setColor(QPalette::WindowText, QColor(96, 0, 0));
  cashierNotice_->setPalette(colours);
  cashierNotice_->setFont(font);
  cashierNotice_->setAttribute(Qt::WA_TransparentForMouseEvents);
  cashierNotice_->setGeometry(TwipsRect(area));
  cashierNotice_->hide();
  Placed(cashierNotice_, area);
}

void VideoWindow::ShowCashierNotice(const CashierNotice& notice) {
  QString words;
  switch (notice.What) {
    case CashierNotice::Kind::kNone:
      break;
    case CashierNotice::Kind::kNoSuchArticle:
      words = tr("%1: no such article; sent to the register's own table")
                  .arg(QString::fromLatin1(notice.Code.data(),
                                           static_cast<qsizetype>(notice.Code.size())));
      break;
    case CashierNotice::Kind::kSaleLost:
      words =
          tr("The register came back without the sale it lost: the sale is cleared from the "
             "panel and kept in the journal as broken off");
      break;
    case CashierNotice::Kind::kSaleSwitched:
      words =
          tr("Another register was chosen mid-sale: the sale is cleared from the panel and "
             "kept in the journal as broken off");
      break;
  }
  cashierNotice_->setText(words);
  cashierNotice_->setAccessibleName(tr("Notice"));
  cashierNotice_->setAccessibleDescription(words);
  cashierNotice_->setVisible(!words.isEmpty());
}

template <typename Control>
Control* VideoWindow::Placed(Control* control, const TwipsArea& area) {
  placements_.push_back(Placement{control, area, control->font()});
  return control;
}

QMenu* VideoWindow::ViewSizeMenu() const {
  return viewSizeChoice_->Menu();
}

std::vector<int> VideoWindow::OfferedViewSizes() const {
  return ViewSizesThatFit(RoomOnScreen(*this));
}

bool VideoWindow::ChooseViewSize(int percent) {
  const std::vector<int> offered = OfferedViewSizes();
  if (std::find(offered.begin(), offered.end(), percent) == offered.end()) {
    return false;
  }
  chosenViewSize_ = percent;
  KeepViewSize(percent);
  ApplyViewSize(percent);
  return true;
}

void VideoWindow::FitViewSize() {
  ApplyViewSize(LargestUpTo(chosenViewSize_, OfferedViewSizes()));
}

// Every control, its font and the finger go to their places at the view size; the keyboard is
// drawn again at it.
void VideoWindow::ApplyViewSize(int percent) {
  scale_ = PanelScale(percent);
  for (const Placement& placement : placements_) {
    placement.control->setGeometry(scale_.Rect(placement.area));
    if (placement.font.pixelSize() > 0) {
      QFont font = placement.font;
      font.setPixelSize(std::max(1, scale_.OfPixels(placement.font.pixelSize())));
      placement.control->setFont(font);
    }
  }
  PlaceFinger();
  const QSize picture = scale_.Size(kKeyboardPictureSize);
  banner_->setGeometry(0, picture.height(), picture.width(), BannerStrip::StripHeight());
  ShowBanner();
  drawnKeyboard_ = QPixmap();
  viewSizeChoice_->ShowOffered();
  update();
}

void VideoWindow::PlaceFinger() {
  dito_->setGeometry(
      QRect(scale_.Point(shown_.Dito.Left, shown_.Dito.Top), scale_.Rect(kDitoArea).size()));
}

const QPixmap& VideoWindow::DrawnKeyboard() {
  const qreal ratio = devicePixelRatioF();
  if (drawnKeyboard_.isNull() || drawnKeyboard_.devicePixelRatio() != ratio) {
    drawnKeyboard_ = QPixmap(scale_.Size(kKeyboardPictureSize) * ratio);
    drawnKeyboard_.setDevicePixelRatio(ratio);
    QPainter painter(&drawnKeyboard_);
    // Drawn at the view size itself, not enlarged afterwards: sharp at every size.
    painter.scale(scale_.Factor(), scale_.Factor());
    PaintKeyboard(painter);
  }
  return drawnKeyboard_;
}

void VideoWindow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), kLightYellow);
  if (!picture_.isNull()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), scale_.Size(picture_.size())), picture_);
  } else {
    painter.drawPixmap(QPoint(0, 0), DrawnKeyboard());
  }
}

}  // namespace tillview
