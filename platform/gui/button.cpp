#include "platform/gui/button.h"

#include <QEvent>
#include <QGuiApplication>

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
