#include "platform/gui/button.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMouseEvent>

#include "platform/gui/error_display.h"
#include "platform/gui/form.h"

namespace bilan::gui {

TButton::TButton(TForm& owner) : QPushButton(&owner), owner_(owner) {
  setFocusPolicy(Qt::StrongFocus);
  // A child window is opaque: nothing drawn beneath shows through the
  // style's rounded corners.
  setAutoFillBackground(true);
  setAutoDefault(false);
  setDefault(false);
  QPushButton::setFont(font_.ToQFont());
  ApplyColors();
  connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
  owner.installEventFilter(this);
  owner.AddControl(*this);
}

void TButton::SetCaption(const QString& caption) {
  setText(caption);
  setAccessibleName(caption);
}

void TButton::SetFont(const TFont& font) {
  font_ = font;
  QPushButton::setFont(font_.ToQFont());
  ApplyColors();
}

void TButton::Click() {
  if (!on_click_) return;
  try {
    on_click_(this);
  } catch (const bilan::Exception& error) {
    bilan::ShowError(error);
  }
}

// Qt lets the button up when it loses the focus but keeps the mouse press
// alive: moving over the button with the left button still held pushes it
// again and the release clicks, with the focus elsewhere. Here the press ends
// with the focus. A Space press needs nothing more: its release goes to the
// new focus holder, and Qt clicks on a Space release only while the button is
// still down.
void TButton::focusOutEvent(QFocusEvent* event) {
  if (mouse_held_) press_cancelled_ = true;
  QPushButton::focusOutEvent(event);
  if (press_cancelled_ && isDown()) setDown(false);
}

void TButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    mouse_held_ = false;
    press_cancelled_ = false;
  }
  QPushButton::mousePressEvent(event);
  if (event->button() == Qt::LeftButton && event->isAccepted()) mouse_held_ = true;
}

void TButton::mouseMoveEvent(QMouseEvent* event) {
  if (press_cancelled_) {
    event->ignore();
    return;
  }
  QPushButton::mouseMoveEvent(event);
}

void TButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    mouse_held_ = false;
    press_cancelled_ = false;
  }
  // A cancelled press is no longer down, so Qt ends it without a click.
  QPushButton::mouseReleaseEvent(event);
}

void TButton::ScaleFont(int m, int d, int ppi) { SetFont(font_.Scaled(m, d, ppi)); }

void TButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ApplicationPaletteChange) ApplyColors();
  QPushButton::changeEvent(event);
}

// Qt sends ApplicationPaletteChange to top-level windows only, and a child
// whose palette is set in full sees no change from its parent: the system
// colours are resolved again when the owner hears of the new scheme.
bool TButton::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &owner_ && event->type() == QEvent::ApplicationPaletteChange) ApplyColors();
  return QPushButton::eventFilter(watched, event);
}

void TButton::ApplyColors() {
  // The face is the scheme's own button colour, from the application palette.
  QPalette colors = palette();
  colors.setColor(
      QPalette::ButtonText,
      LegibleTextColor(font_.Color, QGuiApplication::palette().color(QPalette::Button)));
  setPalette(colors);
}

}  // namespace bilan::gui
