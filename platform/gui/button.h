#pragma once
// A push button of a window: a QPushButton with a caption, its own font, a tab
// order and one click handler bound by the window definition. It is never the
// window's default or cancel button.
//
// Click() is the one dispatch of a click, by mouse or keyboard: it runs the
// handler once and hands any error the handler raises to the error display, so
// that no exception leaves a Qt event handler. Keyboard activation and which
// button has the focused-button frame belong to the form's focus handling;
// the frame itself is drawn here (FocusFrameColor).

#include <QPushButton>
#include <functional>

#include "platform/gui/colors.h"
#include "platform/gui/control.h"
#include "platform/gui/font.h"

namespace bilan::gui {

using ClickHandler = std::function<void(TControl* sender)>;

// The colour of the emphasised frame of the focused button in the current
// application palette: the window-text colour, or black or white where the
// scheme makes it too faint on the window colour.
QColor FocusFrameColor();

class TButton : public QPushButton, public TWinControl {
 public:
  explicit TButton(TForm& owner);

  QWidget& Widget() override { return *this; }
  const QWidget& Widget() const override { return *this; }
  TForm& Owner() const { return owner_; }

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);

  const ClickHandler& OnClick() const { return on_click_; }
  void SetOnClick(ClickHandler handler) { on_click_ = std::move(handler); }
  void Click();

 protected:
  void ScaleFont(int m, int d, int ppi) override;
  void changeEvent(QEvent* event) override;
  // The style's look, then the emphasised frame while the button is the
  // window's default one (the form makes the focused button its default).
  void paintEvent(QPaintEvent* event) override;
  // A new colour scheme reaches only the top-level window, the owner.
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Keyboard activation and the arrows (button_keys.cpp): Enter without
  // Shift, Ctrl or Alt clicks at once, on every repeat; the arrows move the
  // focus around the ring; Space keeps Qt's click on release.
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  // The mouse (button.cpp): losing the focus while the left button is held
  // cancels the press. The release then clicks nothing, and moving back over
  // the button before it does not push it again; the next press starts afresh.
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ApplyColors();

  TForm& owner_;
  TFont font_;
  ClickHandler on_click_;
  bool mouse_held_ = false;       // a left press on the button, not yet released
  bool press_cancelled_ = false;  // that press lost the focus
};

}  // namespace bilan::gui
