#include "platform/gui/button.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include "platform/gui/error_display.h"
#include "platform/gui/form.h"

namespace bilan::gui {

namespace {

// Wide enough to read as a frame of its own rather than as the style's outline.
constexpr int kFocusFrameWidth = 2;

}  // namespace

// Why not the toolkit's own default-button outline: the style draws it from
// the highlight colour (darkened a little), and this window is painted in the
// highlight colour, so on Qt's default palette the outline stands 1.5:1 from
// the window beside it and 2.4:1 from the unfocused border; in dark schemes
// it is fainter still. The window-text colour is what every scheme designs to
// stand out from its windows, and the window colour is the one thing beside
// the button, so the frame is measured against that.
QColor FocusFrameColor() {
  return LegibleTextColor(TColor::System(SystemColor::MenuText),
                          TColor::System(SystemColor::Highlight).Resolve());
}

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

// A square frame over the style's rounded outline and corners, so that every
// side, corners included, changes against the unfocused look.
void TButton::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  if (!isDefault()) return;
  QPainter painter(this);
  const QColor frame = FocusFrameColor();
  const QRect r = rect();
  const int w = kFocusFrameWidth;
  painter.fillRect(QRect(r.left(), r.top(), r.width(), w), frame);
  painter.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), frame);
  painter.fillRect(QRect(r.left(), r.top() + w, w, r.height() - 2 * w), frame);
  painter.fillRect(QRect(r.right() - w + 1, r.top() + w, w, r.height() - 2 * w), frame);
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
