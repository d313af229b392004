#include "gui/panel/panel_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "gui/panel/clickable_widget.h"
#include "gui/panel/link_lamp_view.h"
#include "gui/panel/panel_label.h"
#include "gui/panel/pc_keyboard.h"

namespace tillview {
namespace {

// A control of the panel. A key is a button; a label that is no key is text that a screen reader
// may read. Keys and labels are told apart when asked, not when the interface is made: a key's
// caption is set before it becomes a key.
class ControlAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit ControlAccessible(ClickableWidget* control) : QAccessibleWidget(control) {}

  QAccessible::Role role() const override {
    if (Control()->IsKey()) {
      return QAccessible::Button;
    }
    return Label() != nullptr ? QAccessible::StaticText : QAccessible::Graphic;
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    // NO SALE is struck on the register only.
    if (Control()->IsKey() && !Control()->HasClickAction()) {
      state.disabled = true;
    }
    return state;
  }

  QString text(QAccessible::Text which) const override {
    if (which == QAccessible::Value && Text() != nullptr) {
      return Label()->Caption();
    }
    return QAccessibleWidget::text(which);
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) {
      return Text() != nullptr ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (Control()->IsKey() && Control()->HasClickAction()) {
      names.prepend(pressAction());
    }
    return names;
  }

  void doAction(const QString& action) override {
    if (action == pressAction() && Control()->IsKey()) {
      Control()->Strike();
      return;
    }
    QAccessibleWidget::doAction(action);
  }

  QStringList keyBindingsForAction(const QString& action) const override {
    const QStringList pcKeys = PcKeysOf(Control()->objectName().toStdString());
    if (action == pressAction() && !pcKeys.isEmpty()) {
      return pcKeys;
    }
    return QAccessibleWidget::keyBindingsForAction(action);
  }

  // The text of a label that is no key, read-only, without selection or caret.
  void selection(int /*index*/, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int /*start*/, int /*end*/) override {}
  void removeSelection(int /*index*/) override {}
  void setSelection(int /*index*/, int /*start*/, int /*end*/) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int /*position*/) override {}
  QString text(int start, int end) const override {
    return Caption().mid(start, end < 0 ? -1 : end - start);
  }
  int characterCount() const override { return static_cast<int>(Caption().size()); }
  QRect characterRect(int /*offset*/) const override { return {}; }
  int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
  void scrollToSubstring(int /*start*/, int /*end*/) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = offset;
    *end = offset;
    return {};
  }

 private:
  ClickableWidget* Control() const { return static_cast<ClickableWidget*>(widget()); }
  PanelLabel* Label() const { return dynamic_cast<PanelLabel*>(widget()); }
  // The label whose text is exposed: a label that is no key.
  PanelLabel* Text() const { return Control()->IsKey() ? nullptr : Label(); }
  QString Caption() const { return Text() != nullptr ? Text()->Caption() : QString(); }
};

class LampAccessible : public QAccessibleWidget {
 public:
  explicit LampAccessible(LinkLampView* lamp) : QAccessibleWidget(lamp, QAccessible::StatusBar) {}
};

QAccessibleInterface* PanelAccessibleFactory(const QString& /*className*/, QObject* object) {
  if (auto* control = dynamic_cast<ClickableWidget*>(object)) {
    return new ControlAccessible(control);
  }
  if (auto* lamp = dynamic_cast<LinkLampView*>(object)) {
    return new LampAccessible(lamp);
  }
  return nullptr;
}

}  // namespace

void InstallPanelAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&PanelAccessibleFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace tillview
