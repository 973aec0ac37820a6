// The focus handling of the window layer on a small window built in code: six
// fields and two buttons created in a different order from their tab order,
// as in the main window. Keys and the mouse are driven with QTest.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QWindow>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/gui/button.h"
#include "platform/gui/edit.h"
#include "platform/gui/error_display.h"
#include "platform/gui/form.h"
#include "platform/runtime/errors.h"
#include "tests/gui/focus_test_util.h"

using bilan::gui::TButton;
using bilan::gui::TEdit;
using bilan::gui::TForm;
using bilan::gui::TWinControl;

namespace {

// Counts the key presses that reach the window itself, i.e. that the focused
// control let go. The modifier keys on their own are nobody's concern.
class KeyWitness : public QObject {
 public:
  // Counts key presses that reach the form through the filter installed on it. A key the focused
  // child consumes never gets here, so zero means nothing beyond the field reacted.
  int presses = 0;

 protected:
  // Returns false in every case, so it only observes and never consumes an event.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt) ++presses;
    return false;
  }
};

// Edit1..Edit6 and Button1, Button2 with tab orders 0..7, created in the
// main window's order: three fields, the two buttons, three fields.
struct RingWindow {
  // The controls are built with the form as their constructor argument. The map below holds plain
  // pointers to them.
  std::unique_ptr<TForm> form = std::make_unique<TForm>();
  // Keyed by QString, so Focused and Active look names up in alphabetical order; each name is
  // unique, so the order does not change the result.
  std::map<QString, TWinControl*> controls;
  // operator[] creates a zero entry on first read, so clicks["Button2"] is 0 before any click.
  std::map<QString, int> clicks;
  KeyWitness witness;

  // Tab orders run Edit1–Edit3 = 0–2, Edit4–Edit6 = 3–5 and Button1, Button2 = 6, 7, so Tab goes
  // through every field before either button. Edit1–Edit3 get MaxLength 10 and Edit4–Edit6 get 0,
  // which the typing tests show imposes no limit. Edit1 and Edit2 start empty, the rest with
  // "0,0".
  RingWindow() {
    form->SetClientSize(600, 200);
    AddEdit("Edit1", 0, 10, {10, 10, 100, 30});
    AddEdit("Edit2", 1, 10, {120, 10, 100, 30});
    AddEdit("Edit3", 2, 10, {230, 10, 100, 30});
    AddButton("Button1", 6, {340, 10, 60, 40});
    AddButton("Button2", 7, {410, 110, 60, 40});
    AddEdit("Edit4", 3, 0, {10, 110, 100, 30});
    AddEdit("Edit5", 4, 0, {120, 110, 120, 30});
    AddEdit("Edit6", 5, 0, {250, 110, 120, 30});
    Edit("Edit3").SetText("0,0");
    Edit("Edit4").SetText("0,0");
    Edit("Edit5").SetText("0,0");
    Edit("Edit6").SetText("0,0");
    form->installEventFilter(&witness);
  }

  void AddEdit(const char* name, int order, int limit, QRect bounds) {
    auto* edit = new TEdit(*form);
    edit->SetName(name);
    edit->SetTabOrder(order);
    edit->SetMaxLength(limit);
    edit->SetBounds(bounds);
    controls[name] = edit;
  }

  void AddButton(const char* name, int order, QRect bounds) {
    auto* button = new TButton(*form);
    button->SetName(name);
    // name[6] is the character after "Button": Button1 is captioned "=", Button2 "C".
    button->SetCaption(name[6] == '1' ? "=" : "C");
    button->SetTabOrder(order);
    button->SetBounds(bounds);
    // Captures this, so clicks are counted in this window's map. name points to a string literal,
    // which outlives the handler.
    button->SetOnClick([this, name](bilan::gui::TControl*) { ++clicks[name]; });
    controls[name] = button;
  }

  // controls.at throws for an unknown name. The dynamic_cast result is dereferenced unchecked, so
  // the name must belong to a field, or to a button for Button.
  TEdit& Edit(const QString& name) { return *dynamic_cast<TEdit*>(controls.at(name)); }
  TButton& Button(const QString& name) { return *dynamic_cast<TButton*>(controls.at(name)); }
  QWidget& Widget(const QString& name) { return controls.at(name)->Widget(); }

  // Compares each control with the application-wide focus widget. When another window has the
  // focus, no control matches and "(none)" comes back.
  QString Focused() const {
    for (const auto& [name, control] : controls) {
      if (&control->Widget() == QApplication::focusWidget()) return name;
    }
    return "(none)";
  }
  // Unlike Focused, this reads the form's own record, which the reactivation test shows stays set
  // while another window is active.
  QString Active() const {
    for (const auto& [name, control] : controls) {
      if (control == form->ActiveControl()) return name;
    }
    return "(none)";
  }
  // The buttons showing the emphasised frame, e.g. "Button1" or "".
  QString FramedButtons() {
    // Appends each button whose isDefault() is true: "" for neither, "Button1Button2" for both.
    QString framed;
    for (const char* name : {"Button1", "Button2"}) {
      if (Button(name).isDefault()) framed += name;
    }
    return framed;
  }
};

// Substring tests, so "Ctrl+Shift" sets both flags and "" gives no modifiers.
Qt::KeyboardModifiers Modifiers(const QString& names) {
  Qt::KeyboardModifiers modifiers;
  if (names.contains("Shift")) modifiers |= Qt::ShiftModifier;
  if (names.contains("Ctrl")) modifiers |= Qt::ControlModifier;
  if (names.contains("Alt")) modifiers |= Qt::AltModifier;
  return modifiers;
}

// Opens the field's context menu from the keyboard and chooses the item that
// shows the shortcut of `key`, as the menu lists it. False if there is none.
bool ChooseFromContextMenu(QLineEdit& edit, QKeySequence::StandardKey key) {
  // A keyboard-reason request at (5, 5) in the field. sendEvent delivers it synchronously, so the
  // field's menu, if any, is the active popup right after.
  QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            edit.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&edit, &request);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu) return false;
  const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
  QAction* chosen = nullptr;
  for (QAction* action : menu->actions()) {
    // Standard menu entries put the shortcut after a tab. If several entries end that way, the
    // last one wins.
    if (action->text().endsWith("\t" + shortcut)) chosen = action;
  }
  if (chosen) chosen->trigger();
  // Closed whether or not an entry was found, so no popup outlives the call.
  menu->close();
  return chosen != nullptr;
}

}  // namespace

// Each test gets a fresh RingWindow from init, and error reports are redirected into shown_errors_
// for the test's duration. cleanup restores the previous display.
class FocusFormTest : public QObject {
  Q_OBJECT

  std::unique_ptr<RingWindow> w_;
  // Whatever SetErrorDisplay returned in init, handed back in cleanup.
  bilan::ErrorDisplay previous_display_;
  std::vector<std::string> shown_errors_;

 private slots:
  // QtTest calls init before every test function and before every data row, so focus, texts and
  // click counts never carry over between rows.
  void init() {
    shown_errors_.clear();
    previous_display_ = bilan::SetErrorDisplay(
        [this](const bilan::Exception& error) { shown_errors_.push_back(error.Message()); });
    w_ = std::make_unique<RingWindow>();
  }

  void cleanup() {
    // The window is destroyed first, while the collecting display is still installed, and only
    // then is the previous display put back.
    w_.reset();
    bilan::SetErrorDisplay(std::move(previous_display_));
  }

  void firstActivationFocusesFirstOfRing() {
    // Nothing is active before the window is first shown.
    QCOMPARE(w_->form->ActiveControl(), nullptr);
    QVERIFY(ShowAndActivate(*w_->form));
    QCOMPARE(w_->Focused(), QString("Edit1"));
    QCOMPARE(w_->Active(), QString("Edit1"));
    QCOMPARE(w_->FramedButtons(), QString());
  }

  void firstActivationSelectsAll() {
    w_->Edit("Edit1").SetText("123");
    QVERIFY(ShowAndActivate(*w_->form));
    // The format is text|caret[start,end): "123|3[0,3)" means the caret after the third character
    // and all three selected. Entering on first activation selects the whole text.
    QCOMPARE(CaretAndSelection(w_->Edit("Edit1")), QString("123|3[0,3)"));
  }

  void firstActivationSkipsControlsThatCannotTakeFocus() {
    w_->Widget("Edit1").hide();
    w_->Edit("Edit2").SetTabStop(false);
    w_->Widget("Edit3").setEnabled(false);
    QVERIFY(ShowAndActivate(*w_->form));
    // The hidden, non-tab-stop and disabled fields hold tab orders 0–2, so the first one that can
    // take the focus is Edit4 (order 3).
    QCOMPARE(w_->Focused(), QString("Edit4"));
  }

  // Each row: the control that has the focus, a key with modifiers sent to it,
  // and where the focus is afterwards.
  void keysMoveFocus_data() {
    // clang-format off
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("modifiers");
    QTest::addColumn<QString>("to");

    // The controls in tab order, which is the ring the keys walk.
    const QString ring[] = {"Edit1", "Edit2", "Edit3",   "Edit4",
                            "Edit5", "Edit6", "Button1", "Button2"};
    for (int i = 0; i < 8; ++i) {
      // (i + 1) % 8 wraps Button2 to Edit1, and (i + 7) % 8 is i − 1 modulo 8, so Edit1's previous
      // is Button2.
      const QString next = ring[(i + 1) % 8];
      const QString previous = ring[(i + 7) % 8];
      QTest::addRow("Tab %s", qPrintable(ring[i])) << ring[i] << int(Qt::Key_Tab) << "" << next;
      // Shift+Tab reaches a widget as Key_Backtab with the Shift modifier, so it is sent that way
      // here.
      QTest::addRow("Shift+Tab %s", qPrintable(ring[i])) << ring[i] << int(Qt::Key_Backtab) << "Shift" << previous;
    }
    // Tab with Ctrl or Alt is not a focus move in this window: it stays on the same field or
    // button.
    QTest::newRow("Ctrl+Tab in a field") << "Edit1" << int(Qt::Key_Tab) << "Ctrl" << "Edit1";
    QTest::newRow("Ctrl+Shift+Tab in a field") << "Edit1" << int(Qt::Key_Backtab) << "Ctrl+Shift" << "Edit1";
    QTest::newRow("Alt+Tab in a field") << "Edit2" << int(Qt::Key_Tab) << "Alt" << "Edit2";
    QTest::newRow("Ctrl+Tab on a button") << "Button1" << int(Qt::Key_Tab) << "Ctrl" << "Button1";

    // On a button, Down and Right step forward in the ring and Up and Left step back, wrapping at
    // the ends. Shift and Ctrl still move, Alt and Escape do not.
    QTest::newRow("Down on Button1") << "Button1" << int(Qt::Key_Down) << "" << "Button2";
    QTest::newRow("Right on Button1") << "Button1" << int(Qt::Key_Right) << "" << "Button2";
    QTest::newRow("Right on Button2") << "Button2" << int(Qt::Key_Right) << "" << "Edit1";
    QTest::newRow("Down on Button2") << "Button2" << int(Qt::Key_Down) << "" << "Edit1";
    QTest::newRow("Left on Button1") << "Button1" << int(Qt::Key_Left) << "" << "Edit6";
    QTest::newRow("Up on Button1") << "Button1" << int(Qt::Key_Up) << "" << "Edit6";
    QTest::newRow("Up on Button2") << "Button2" << int(Qt::Key_Up) << "" << "Button1";
    QTest::newRow("Shift+Down on Button1") << "Button1" << int(Qt::Key_Down) << "Shift" << "Button2";
    QTest::newRow("Ctrl+Left on Button2") << "Button2" << int(Qt::Key_Left) << "Ctrl" << "Button1";
    QTest::newRow("Alt+Right on Button1") << "Button1" << int(Qt::Key_Right) << "Alt" << "Button1";
    QTest::newRow("Escape on Button2") << "Button2" << int(Qt::Key_Escape) << "" << "Button2";

    for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
      // Edit1 is empty and Edit6 holds "0,0", so the arrows are checked both with and without text
      // to move over. %x prints the key code in hex to keep the row names distinct.
      QTest::addRow("arrow %x in Edit1 (empty)", key) << "Edit1" << key << "" << "Edit1";
      QTest::addRow("arrow %x in Edit6", key) << "Edit6" << key << "" << "Edit6";
    }
    QTest::newRow("Enter in a field") << "Edit3" << int(Qt::Key_Return) << "" << "Edit3";
    QTest::newRow("Escape in a field") << "Edit2" << int(Qt::Key_Escape) << "" << "Edit2";
    // clang-format on
  }

  void keysMoveFocus() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, modifiers);
    QFETCH(QString, to);
    QVERIFY(ShowAndActivate(*w_->form));
    // Puts the focus on the starting control directly, without going through the keys under test.
    w_->form->FocusControl(*w_->controls.at(from));
    QCOMPARE(w_->Focused(), from);

    QTest::keyClick(&w_->Widget(from), Qt::Key(key), Modifiers(modifiers));
    QCOMPARE(w_->Focused(), to);
    QCOMPARE(w_->Active(), to);
    // None of these keys may click a button on the way.
    QCOMPARE(w_->clicks["Button1"] + w_->clicks["Button2"], 0);
  }

  // Qt's own chain, which accessibility follows, is the ring too.
  void qtFocusChainIsTheRing() {
    // Walks Qt's chain from Edit1, skipping widgets that take no focus. A focusable widget that is
    // not a control adds no name, so a wrong chain shows as a shorter or reordered list.
    QVERIFY(ShowAndActivate(*w_->form));
    QStringList chain;
    QWidget* widget = &w_->Widget("Edit1");
    for (int i = 0; i < 8; ++i) {
      for (const auto& [name, control] : w_->controls) {
        if (&control->Widget() == widget) chain << name;
      }
      do {
        widget = widget->nextInFocusChain();
      } while (widget->focusPolicy() == Qt::NoFocus);
    }
    QCOMPARE(chain, QStringList({"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Button1",
                                 "Button2"}));
  }

  void eightTabsGoRoundTheRing() {
    QVERIFY(ShowAndActivate(*w_->form));
    QStringList visited;
    for (int i = 0; i < 8; ++i) {
      // Always sent to the current focus holder, which starts at Edit1 after first activation.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << w_->Focused();
    }
    QCOMPARE(visited, QStringList({"Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Button1",
                                   "Button2", "Edit1"}));
  }

  void ringSkipsAndArrowsIgnoreTabStops() {
    w_->Edit("Edit1").SetTabStop(false);
    w_->Widget("Edit2").hide();
    QVERIFY(ShowAndActivate(*w_->form));
    // Edit1 has no tab stop and Edit2 is hidden, so the first activation lands on Edit3.
    QCOMPARE(w_->Focused(), QString("Edit3"));
    w_->form->FocusControl(w_->Button("Button2"));
    QTest::keyClick(&w_->Widget("Button2"), Qt::Key_Tab);
    QCOMPARE(w_->Focused(), QString("Edit3"));  // Edit1 has no tab stop, Edit2 is hidden
    w_->form->FocusControl(w_->Button("Button2"));
    QTest::keyClick(&w_->Widget("Button2"), Qt::Key_Right);
    // Right on Button2 wraps to Edit1 in tab order, and the arrows take it even though it has no
    // tab stop.
    QCOMPARE(w_->Focused(), QString("Edit1"));  // the arrows ignore tab stops
  }

  // In a field the arrows move the caret and nothing else sees them.
  void arrowsMoveOnlyTheCaret() {
    QVERIFY(ShowAndActivate(*w_->form));
    // Tab from Edit1 lands on Edit2.
    QTest::keyClick(&w_->Widget("Edit1"), Qt::Key_Tab);
    TEdit& edit = w_->Edit("Edit2");
    QTest::keyClicks(&edit, "123");
    QTest::keyClick(&edit, Qt::Key_Left);
    // After typing "123", one Left moves the caret from 3 to 2 with no selection.
    QCOMPARE(CaretAndSelection(edit), QString("123|2"));
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Left);  // already at the start
    QTest::keyClick(&edit, Qt::Key_Up);
    QTest::keyClick(&edit, Qt::Key_Down);
    QCOMPARE(CaretAndSelection(edit), QString("123|0"));
    QCOMPARE(w_->Focused(), QString("Edit2"));
    // None of the keys above were passed on to the form.
    QCOMPARE(w_->witness.presses, 0);
  }

  void enterAndEscapeInFieldsDoNothing_data() {
    // clang-format off
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << "";
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "";
    QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << "Shift";
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << "Ctrl";
    QTest::newRow("Escape") << int(Qt::Key_Escape) << "";
    // clang-format on
  }

  void enterAndEscapeInFieldsDoNothing() {
    QFETCH(int, key);
    QFETCH(QString, modifiers);
    QVERIFY(ShowAndActivate(*w_->form));
    // Edit1 gets text too, so the three fields cover a limit of 10 with text (Edit1, Edit3) and no
    // limit (Edit6).
    w_->Edit("Edit1").SetText("1000");
    for (const char* name : {"Edit1", "Edit3", "Edit6"}) {
      w_->form->FocusControl(*w_->controls.at(name));
      TEdit& edit = w_->Edit(name);
      // A one-character selection after the first character, so a key that moved the caret or
      // touched the selection would change the state string.
      edit.setSelection(1, 1);
      const QString before = CaretAndSelection(edit);
      QTest::keyClick(&edit, Qt::Key(key), Modifiers(modifiers));
      QCOMPARE(CaretAndSelection(edit), before);
      QCOMPARE(w_->Focused(), QString(name));
    }
    QCOMPARE(w_->clicks["Button1"] + w_->clicks["Button2"], 0);
    QCOMPARE(w_->witness.presses, 0);  // consumed by the field: nothing else reacted
  }

  // Each row: keys pressed on the focused Button1, and how many clicks ran.
  void keysOnButtons_data() {
    // clang-format off
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("modifiers");
    QTest::addColumn<int>("clicks");
    // Only plain Enter, keypad Enter and plain Space click; Enter with any modifier does not.
    QTest::newRow("Enter") << int(Qt::Key_Return) << "" << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "" << 1;
    QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << "Shift" << 0;
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << "Ctrl" << 0;
    QTest::newRow("Alt+Enter") << int(Qt::Key_Return) << "Alt" << 0;
    QTest::newRow("Space") << int(Qt::Key_Space) << "" << 1;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << "" << 0;
    QTest::newRow("a character") << int(Qt::Key_A) << "" << 0;
    // C is Button2's caption, yet Alt+C clicks neither button.
    QTest::newRow("Alt+letter") << int(Qt::Key_C) << "Alt" << 0;
    // clang-format on
  }

  void keysOnButtons() {
    QFETCH(int, key);
    QFETCH(QString, modifiers);
    QFETCH(int, clicks);
    QVERIFY(ShowAndActivate(*w_->form));
    w_->form->FocusControl(w_->Button("Button1"));
    QTest::keyClick(&w_->Widget("Button1"), Qt::Key(key), Modifiers(modifiers));
    QCOMPARE(w_->clicks["Button1"], clicks);
    QCOMPARE(w_->clicks["Button2"], 0);
    // Clicking by key leaves the focus on the button.
    QCOMPARE(w_->Focused(), QString("Button1"));
  }

  void enterPressesAtOnceSpaceOnRelease() {
    QVERIFY(ShowAndActivate(*w_->form));
    w_->form->FocusControl(w_->Button("Button2"));
    QWidget& button = w_->Widget("Button2");
    // Enter clicks on the press and its release adds nothing. Space clicks only on release, so the
    // count goes 1, 1, 1, 2.
    QTest::keyPress(&button, Qt::Key_Return);
    QCOMPARE(w_->clicks["Button2"], 1);
    QTest::keyRelease(&button, Qt::Key_Return);
    QCOMPARE(w_->clicks["Button2"], 1);
    QTest::keyPress(&button, Qt::Key_Space);
    QCOMPARE(w_->clicks["Button2"], 1);
    QTest::keyRelease(&button, Qt::Key_Space);
    QCOMPARE(w_->clicks["Button2"], 2);
  }

  void heldEnterPressesOnEveryRepeat() {
    QVERIFY(ShowAndActivate(*w_->form));
    w_->form->FocusControl(w_->Button("Button1"));
    for (int i = 0; i < 4; ++i) {
      // The last argument marks presses after the first as auto-repeats. Each repeat still clicks:
      // 4 presses, 4 clicks.
      QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", i > 0);
      QApplication::sendEvent(&w_->Widget("Button1"), &repeat);
    }
    QCOMPARE(w_->clicks["Button1"], 4);
  }

  // A click that moves the focus into a field ends the repeats: Enter then
  // does nothing there.
  void heldEnterStopsWhenTheFocusLeaves() {
    // The first click moves the focus to Edit6 from inside the handler.
    w_->Button("Button2").SetOnClick([this](bilan::gui::TControl*) {
      ++w_->clicks["Button2"];
      w_->Edit("Edit6").SetFocus();
    });
    QVERIFY(ShowAndActivate(*w_->form));
    w_->form->FocusControl(w_->Button("Button2"));
    for (int i = 0; i < 3; ++i) {
      QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", i > 0);
      // Each repeat goes to whoever holds the focus at that moment, so after the first click they
      // land in Edit6, where Enter does nothing: one click in all.
      QApplication::sendEvent(QApplication::focusWidget(), &repeat);
    }
    QCOMPARE(w_->clicks["Button2"], 1);
    QCOMPARE(w_->Focused(), QString("Edit6"));
  }

  // A left press on Button1, keys pressed while the mouse button is held, then
  // the mouse moved to another point of Button1 and released there. A press
  // that lost the focus is over: it is not pushed again and clicks nothing.
  void focusLostCancelsMousePress_data() {
    // clang-format off
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("clicks");
    QTest::newRow("no key: a plain click") << QList<int>{} << "Button1" << 1;
    QTest::newRow("Escape keeps the focus") << QList<int>{Qt::Key_Escape} << "Button1" << 1;
    QTest::newRow("Up to Edit6") << QList<int>{Qt::Key_Up} << "Edit6" << 0;
    QTest::newRow("Left to Edit6") << QList<int>{Qt::Key_Left} << "Edit6" << 0;
    QTest::newRow("Down to Button2") << QList<int>{Qt::Key_Down} << "Button2" << 0;
    QTest::newRow("Tab to Button2") << QList<int>{Qt::Key_Tab} << "Button2" << 0;
    QTest::newRow("Down and Up, back on Button1") << QList<int>{Qt::Key_Down, Qt::Key_Up} << "Button1" << 0;
    QTest::newRow("Up and Tab, back on Button1") << QList<int>{Qt::Key_Up, Qt::Key_Tab} << "Button1" << 0;
    // clang-format on
  }

  void focusLostCancelsMousePress() {
    QFETCH(QList<int>, keys);
    QFETCH(QString, focus);
    QFETCH(int, clicks);
    QVERIFY(ShowAndActivate(*w_->form));
    // Events go through the window handle, so the widget under the point is found as for a real
    // mouse. face is in form coordinates, which match the window's because the buttons are direct
    // children of the form.
    QWindow* window = w_->form->windowHandle();
    TButton& button = w_->Button("Button1");
    const QRect face = button.geometry();
    QTest::mousePress(window, Qt::LeftButton, {}, face.center());
    QVERIFY(button.isDown());
    QCOMPARE(w_->Focused(), QString("Button1"));
    // Keys sent to the window reach the current focus holder, which is how the arrows and Tab move
    // the focus during the press.
    for (int key : keys) QTest::keyClick(window, Qt::Key(key));
    QCOMPARE(w_->Focused(), focus);
    // The button stays pushed only in rows where the focus never left it. In "Down and Up", the
    // focus is back on Button1 but the button is no longer down.
    QCOMPARE(button.isDown(), clicks == 1);
    // Off the button and back, still held; then released at another point.
    QTest::mouseMove(window, face.bottomRight() + QPoint(20, 20));
    QTest::mouseMove(window, face.center() + QPoint(5, 3));
    QCOMPARE(button.isDown(), clicks == 1);
    // Released inside the button but away from the press point, so a press still in force would
    // click.
    QTest::mouseRelease(window, Qt::LeftButton, {}, face.center() + QPoint(8, 5));
    QCOMPARE(w_->clicks["Button1"], clicks);
    QCOMPARE(w_->clicks["Button2"], 0);
    QVERIFY(!button.isDown());
    QCOMPARE(w_->Focused(), focus);

    // The next press starts afresh.
    QTest::mouseClick(window, Qt::LeftButton, {}, face.center());
    QCOMPARE(w_->clicks["Button1"], clicks + 1);
    QCOMPARE(w_->Focused(), QString("Button1"));
  }

  // Space follows the same rule: once the focus has left, its release clicks
  // nothing, neither in the new holder nor on the button when the focus has
  // come back to it.
  void focusLostCancelsSpacePress_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("focus");
    QTest::newRow("Up to Edit6") << QList<int>{Qt::Key_Up} << "Edit6";
    QTest::newRow("Down and Up, back on Button1")
        << QList<int>{Qt::Key_Down, Qt::Key_Up} << "Button1";
  }

  void focusLostCancelsSpacePress() {
    QFETCH(QList<int>, keys);
    QFETCH(QString, focus);
    QVERIFY(ShowAndActivate(*w_->form));
    QWindow* window = w_->form->windowHandle();
    w_->form->FocusControl(w_->Button("Button1"));
    // Space pushes the button down on press. Its release, sent to the window, goes to wherever the
    // focus is by then.
    QTest::keyPress(window, Qt::Key_Space);
    QVERIFY(w_->Button("Button1").isDown());
    for (int key : keys) QTest::keyClick(window, Qt::Key(key));
    // In the second row the focus is back on Button1 when Space is released, and still nothing is
    // clicked.
    QTest::keyRelease(window, Qt::Key_Space);
    QCOMPARE(w_->Focused(), focus);
    QCOMPARE(w_->clicks["Button1"] + w_->clicks["Button2"], 0);
    QVERIFY(!w_->Button("Button1").isDown());
  }

  // How the field was entered, and its caret and selection afterwards.
  void selectionOnEntry_data() {
    // clang-format off
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // Entry by Tab, Shift+Tab, an arrow or a program request selects the whole text. A left press
    // puts the caret where it lands, with no selection. A right press selects the whole text, as
    // the keyboard entries do.
    QTest::newRow("Tab into Edit3") << "Tab" << "Edit3" << "0,0|3[0,3)";
    QTest::newRow("Shift+Tab into Edit5") << "Backtab" << "Edit5" << "0,0|3[0,3)";
    QTest::newRow("Right from Button2 into Edit1") << "Arrow" << "Edit1" << "99,5|4[0,4)";
    QTest::newRow("program request into Edit4") << "Program" << "Edit4" << "0,0|3[0,3)";
    QTest::newRow("left press in the middle of Edit5") << "LeftPress" << "Edit5" << "0,0|1";
    QTest::newRow("right press in Edit6") << "RightPress" << "Edit6" << "0,0|3[0,3)";
    // clang-format on
  }

  void selectionOnEntry() {
    QFETCH(QString, how);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    // Edit1 gets its own text so the arrow row selects something other than "0,0". The caret is
    // put at 0 first, so a whole-text selection must come from the entry itself.
    w_->Edit("Edit1").SetText("99,5");
    TEdit& edit = w_->Edit(field);
    edit.setCursorPosition(0);
    QVERIFY(ShowAndActivate(*w_->form));

    if (how == "Tab") {
      // Tab from Edit2 enters Edit3, Shift+Tab from Edit6 enters Edit5, and Right from Button2
      // wraps to Edit1.
      w_->form->FocusControl(w_->Edit("Edit2"));
      QTest::keyClick(&w_->Widget("Edit2"), Qt::Key_Tab);
    } else if (how == "Backtab") {
      w_->form->FocusControl(w_->Edit("Edit6"));
      QTest::keyClick(&w_->Widget("Edit6"), Qt::Key_Backtab, Qt::ShiftModifier);
    } else if (how == "Arrow") {
      w_->form->FocusControl(w_->Button("Button2"));
      QTest::keyClick(&w_->Widget("Button2"), Qt::Key_Right);
    } else if (how == "Program") {
      edit.SetFocus();
    } else {
      // Between the first "0" and the ",".
      edit.setCursorPosition(1);
      // The cursor rectangle of caret position 1 is between "0" and ",". The caret is reset to 0
      // so that the press alone must put it at 1.
      const QPoint middle = edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
      edit.setCursorPosition(0);
      const Qt::MouseButton button = how == "LeftPress" ? Qt::LeftButton : Qt::RightButton;
      QTest::mouseClick(&edit, button, Qt::NoModifier, middle);
    }
    QCOMPARE(w_->Focused(), field);
    QCOMPARE(CaretAndSelection(edit), expected);
  }

  void typingAfterTabReplacesEverything() {
    QVERIFY(ShowAndActivate(*w_->form));
    // Two Tabs lead into Edit3, whose "0,0" is then wholly selected, so the typed 7 replaces it.
    QTest::keyClick(&w_->Widget("Edit1"), Qt::Key_Tab);
    QTest::keyClick(&w_->Widget("Edit2"), Qt::Key_Tab);
    QTest::keyClicks(&w_->Widget("Edit3"), "7");
    QCOMPARE(w_->Edit("Edit3").text(), QString("7"));
  }

  // Switching to another window and back returns to the same control, with
  // the caret and selection it had; no entry takes place.
  void reactivationKeepsCaretAndSelection() {
    QVERIFY(ShowAndActivate(*w_->form));
    TEdit& edit = w_->Edit("Edit5");
    edit.SetText("123456");
    edit.SetFocus();
    // A negative length selects backwards from 4, so the caret ends at the start of the selection.
    edit.setSelection(4, -2);  // "34", caret at 2
    const QString before = CaretAndSelection(edit);
    QCOMPARE(before, QString("123456|2[2,4)"));

    QWidget other;
    QVERIFY(ShowAndActivate(other));
    // The focus is in the other window, so no control of this form has it, yet the form still
    // records Edit5.
    QCOMPARE(w_->Focused(), QString("(none)"));
    QCOMPARE(w_->Active(), QString("Edit5"));
    QVERIFY(ShowAndActivate(*w_->form));
    QCOMPARE(w_->Focused(), QString("Edit5"));
    QCOMPARE(CaretAndSelection(edit), before);
  }

  // The selection is kept while the window is inactive but not shown.
  void selectionHiddenWhileInactive() {
    QVERIFY(ShowAndActivate(*w_->form));
    TEdit& edit = w_->Edit("Edit4");
    edit.SetFocus();
    // SetFocus enters Edit4 and selects its whole "0,0", so this picture shows the selection.
    const QImage selected = edit.grab().toImage();
    QWidget other;
    QVERIFY(ShowAndActivate(other));
    QVERIFY(edit.hasSelectedText());
    const QImage inactive = edit.grab().toImage();
    edit.deselect();
    const QImage plain = edit.grab().toImage();
    // Without a visible difference here, the comparison below would prove nothing.
    QVERIFY(selected != plain);
    // While inactive, the field keeps its selection but draws exactly like the deselected field.
    QCOMPARE(inactive, plain);
  }

  void reactivationReturnsToButtonWithItsLook() {
    QVERIFY(ShowAndActivate(*w_->form));
    // A mouse click both clicks Button1 and gives it the focus.
    QTest::mouseClick(&w_->Widget("Button1"), Qt::LeftButton);
    QCOMPARE(w_->clicks["Button1"], 1);
    QCOMPARE(w_->Focused(), QString("Button1"));
    QWidget other;
    QVERIFY(ShowAndActivate(other));
    // Button1 keeps the emphasised frame while another window is active.
    QCOMPARE(w_->FramedButtons(), QString("Button1"));
    QVERIFY(ShowAndActivate(*w_->form));
    QCOMPARE(w_->Focused(), QString("Button1"));
    // After reactivation, Enter clicks the same button again, the second click in all.
    QTest::keyClick(&w_->Widget("Button1"), Qt::Key_Return);
    QCOMPARE(w_->clicks["Button1"], 2);
  }

  // The emphasised frame follows the focus among the buttons and leaves them
  // both when a field has it.
  void focusedButtonLook() {
    QVERIFY(ShowAndActivate(*w_->form));
    QCOMPARE(w_->FramedButtons(), QString());
    w_->form->FocusControl(w_->Edit("Edit6"));
    // Tab from Edit6 (order 5) reaches Button1 (order 6), and Down then moves to Button2. Tab from
    // Button2 wraps to Edit1, which clears the frame.
    QTest::keyClick(&w_->Widget("Edit6"), Qt::Key_Tab);
    QCOMPARE(w_->FramedButtons(), QString("Button1"));
    QTest::keyClick(&w_->Widget("Button1"), Qt::Key_Down);
    QCOMPARE(w_->FramedButtons(), QString("Button2"));
    QTest::keyClick(&w_->Widget("Button2"), Qt::Key_Tab);
    QCOMPARE(w_->FramedButtons(), QString());
    QTest::mouseClick(&w_->Widget("Button2"), Qt::LeftButton);
    QCOMPARE(w_->FramedButtons(), QString("Button2"));
    QTest::mouseClick(&w_->Widget("Edit4"), Qt::LeftButton);
    QCOMPARE(w_->FramedButtons(), QString());
  }

  void pressOnTheWindowLeavesTheFocus() {
    QVERIFY(ShowAndActivate(*w_->form));
    w_->form->FocusControl(w_->Edit("Edit3"));
    // (590, 190) is inside the 600×200 client area but right of and below every control, the
    // farthest of which ends at (470, 150).
    QTest::mouseClick(w_->form.get(), Qt::LeftButton, Qt::NoModifier, QPoint(590, 190));
    QCOMPARE(w_->Focused(), QString("Edit3"));
  }

  // A focus request that cannot be met is refused; the focus stays.
  void refusedRequests_data() {
    // clang-format off
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("hidden control") << "hidden";
    QTest::newRow("disabled control") << "disabled";
    QTest::newRow("control of another window") << "foreign";
    // clang-format on
  }

  void refusedRequests() {
    QFETCH(QString, obstacle);
    // A second window that is never shown. Its Edit4 serves as the "foreign" target.
    RingWindow elsewhere;
    QVERIFY(ShowAndActivate(*w_->form));
    TWinControl* target = w_->controls.at("Edit4");
    if (obstacle == "hidden") w_->Widget("Edit4").hide();
    if (obstacle == "disabled") w_->Widget("Edit4").setEnabled(false);
    if (obstacle == "foreign") target = elsewhere.controls.at("Edit4");

    // The focus from first activation, Edit1, must survive the refused request.
    QVERIFY_THROWS_EXCEPTION(bilan::EFocusError, w_->form->FocusControl(*target));
    QCOMPARE(w_->Focused(), QString("Edit1"));
    QCOMPARE(w_->Active(), QString("Edit1"));
  }

  void refusedWhileWindowHiddenAndInactive() {
    // The window was never shown, so even a plain field is refused and nothing becomes active.
    QVERIFY_THROWS_EXCEPTION(bilan::EFocusError, w_->Edit("Edit2").SetFocus());
    QCOMPARE(w_->form->ActiveControl(), nullptr);
  }

  // From a click handler, the refusal reaches the error display with its
  // message, and the handler's later steps do not run.
  void refusalFromClickIsShown() {
    bool went_on = false;
    // The SetFocus throws, so went_on is set only if the exception is swallowed inside the
    // handler.
    w_->Button("Button1").SetOnClick([&](bilan::gui::TControl*) {
      w_->Edit("Edit5").SetFocus();
      went_on = true;
    });
    QVERIFY(ShowAndActivate(*w_->form));
    w_->Widget("Edit5").hide();
    QTest::mouseClick(&w_->Widget("Button1"), Qt::LeftButton);
    QCOMPARE(shown_errors_.size(), size_t(1));
    QCOMPARE(QString::fromStdString(shown_errors_[0]),
             QString::fromUtf8("Impossible de focaliser une fen\u00eatre d\u00e9sactiv\u00e9e ou "
                               "invisible"));
    QVERIFY(!went_on);
    // The mouse click itself gave Button1 the focus, and the refused request does not move it.
    QCOMPARE(w_->Focused(), QString("Button1"));
  }

  // A request while the window is shown but another is active activates it,
  // and the control is entered.
  void requestWhileInactiveActivatesTheWindow() {
    QVERIFY(ShowAndActivate(*w_->form));
    QWidget other;
    QVERIFY(ShowAndActivate(other));
    // The form's record changes at once. The real focus follows only once the window system has
    // activated the form, hence the wait before checking it.
    w_->Edit("Edit4").SetFocus();
    QCOMPARE(w_->Active(), QString("Edit4"));
    QVERIFY(QTest::qWaitForWindowActive(w_->form.get()));
    QCOMPARE(w_->Focused(), QString("Edit4"));
    // The request counts as an entry, so the field's whole text is selected.
    QCOMPARE(CaretAndSelection(w_->Edit("Edit4")), QString("0,0|3[0,3)"));
  }

  // The clearing's pattern: six requests in a row, each a full focus change.
  void successiveRequestsEnterEachField() {
    QVERIFY(ShowAndActivate(*w_->form));
    // Starting on Button2 makes the first request a real change. Empty Edit1 and Edit2 show "|0",
    // the others their whole "0,0" selected.
    w_->form->FocusControl(w_->Button("Button2"));
    QStringList entered;
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"}) {
      w_->Edit(name).SetFocus();
      entered << w_->Focused() + ":" + CaretAndSelection(w_->Edit(name));
    }
    QCOMPARE(entered, QStringList({"Edit1:|0", "Edit2:|0", "Edit3:0,0|3[0,3)", "Edit4:0,0|3[0,3)",
                                   "Edit5:0,0|3[0,3)", "Edit6:0,0|3[0,3)"}));
    QCOMPARE(w_->FramedButtons(), QString());
  }

  // Each row: the field, its text before, keys typed into it, its text after.
  void typedTextLimit_data() {
    // clang-format off
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    // Edit1–Edit3 have MaxLength 10, so typing stops after ten characters: "0,123456789999" keeps
    // "0,12345678". The fields with MaxLength 0 take everything.
    QTest::newRow("eleven digits into Edit1 keep ten") << "Edit1" << "" << "12345678901" << "1234567890";
    QTest::newRow("Edit2 limited too") << "Edit2" << "" << "abcdefghijkl" << "abcdefghij";
    QTest::newRow("Edit3 limited too") << "Edit3" << "" << "0,123456789999" << "0,12345678";
    QTest::newRow("Edit4 takes any length") << "Edit4" << "" << "123456789012345678901234567890" << "123456789012345678901234567890";
    QTest::newRow("Edit6 takes any length") << "Edit6" << "" << "0,000000000001" << "0,000000000001";
    // Program text of 12 characters already exceeds the limit of 10. It stays whole, and typing
    // one more character is refused rather than cutting it.
    QTest::newRow("program text beyond the limit refuses typing") << "Edit3" << "-1234,567890" << "5" << "-1234,567890";
    // clang-format on
  }

  void typedTextLimit() {
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    TEdit& edit = w_->Edit(field);
    edit.SetText(before.toStdString());
    QVERIFY(ShowAndActivate(*w_->form));
    w_->form->FocusControl(edit);
    // Moves the caret to the end without selecting, so typing appends instead of replacing the
    // selection made on entry.
    edit.end(false);
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), after);
  }

  void typingOverSelectionAtTheLimit() {
    QVERIFY(ShowAndActivate(*w_->form));
    // First activation already put the focus in Edit1.
    TEdit& edit = w_->Edit("Edit1");
    QTest::keyClicks(&edit, "1234567890");
    edit.setSelection(2, 3);  // "345"
    QTest::keyClicks(&edit, "ab");
    // Replacing three selected characters with two leaves 9 of the 10 allowed.
    QCOMPARE(edit.text(), QString("12ab67890"));
    QTest::keyClicks(&edit, "cd");  // one more fits, then refused
    // c brings the text to 10 characters and d is refused.
    QCOMPARE(edit.text(), QString("12abc67890"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QString("12ab67890"));
  }

  // Each row: the field, its text and selection, the clipboard, the text after
  // Ctrl+V.
  void pasteIsCutToFit_data() {
    // clang-format off
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("after");
    // The paste keeps only what fits: 10 minus the text left outside the selection. With
    // "12345678" and "3456" selected, 4 characters remain, so 6 of "abcdefgh" go in.
    QTest::newRow("15 characters into empty Edit2") << "Edit2" << "" << 0 << 0 << "123456789012345" << "1234567890";
    QTest::newRow("in place of the selection") << "Edit1" << "12345678" << 2 << 4 << "abcdefgh" << "12abcdef78";
    QTest::newRow("at the caret of a full field, refused") << "Edit3" << "1234567890" << 10 << 0 << "x" << "1234567890";
    QTest::newRow("fits whole") << "Edit1" << "12" << 2 << 0 << ",5" << "12,5";
    QTest::newRow("Edit5 unlimited") << "Edit5" << "0,0" << 0 << 3 << "123456789012345" << "123456789012345";
    // Past Qt's own default limit of 32,767 characters.
    const QString digits40k(40000, '4'), digits100k(100000, '5'), megabyte(1 << 20, '6');
    QTest::newRow("Edit4 takes 40,000") << "Edit4" << "0,0" << 0 << 3 << digits40k << digits40k;
    QTest::newRow("Edit5 takes 100,000") << "Edit5" << "0,0" << 0 << 3 << digits100k << digits100k;
    QTest::newRow("Edit6 takes a megabyte") << "Edit6" << "0,0" << 0 << 3 << megabyte << megabyte;
    QTest::newRow("Edit1 keeps 10 of a megabyte") << "Edit1" << "" << 0 << 0 << megabyte << QString(10, '6');
    // clang-format on
  }

  void pasteIsCutToFit() {
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, clipboard);
    QFETCH(QString, after);
    TEdit& edit = w_->Edit(field);
    edit.SetText(before.toStdString());
    QVERIFY(ShowAndActivate(*w_->form));
    w_->form->FocusControl(edit);
    edit.setSelection(selectionStart, selectionLength);
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    // Lengths are compared first, so a failure reports two numbers instead of printing megabyte
    // strings. The full comparison follows.
    QCOMPARE(edit.text().size(), after.size());
    QVERIFY(edit.text() == after);
    // Ctrl+V was handled by the field and never reached the form.
    QCOMPARE(w_->witness.presses, 0);
  }

  // The standard editing stays: a cut paste is one undo step.
  void cutPasteUndoes() {
    QVERIFY(ShowAndActivate(*w_->form));
    TEdit& edit = w_->Edit("Edit2");
    QTest::keyClicks(&edit, "12");
    QGuiApplication::clipboard()->setText("abcdefghijklmno");
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    // Ten allowed minus "12" leaves room for 8 of the 15 characters.
    QCOMPARE(edit.text(), QString("12abcdefgh"));
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    // A single Ctrl+Z removes the whole cut paste.
    QCOMPARE(edit.text(), QString("12"));
  }

  // Undo and redo, by key and from the context menu, bring back the texts that
  // the user had, leave a selection that lies within the text, and keep the
  // limit. Each row: the field, then steps and the field's state after each,
  // as text|caret[selection) (see CaretAndSelection). A step is text typed,
  // a key combination such as "<Ctrl+Z>", "menu Undo", "menu Redo" or
  // "clipboard TEXT".
  void undoRedoKeepTextAndSelection_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("states");
    // Type ten digits, select the last with Shift+Left, and replace it with y. The three states
    // follow those steps.
    const QStringList replace = {"1234567890", "<Shift+Left>", "y"};
    const QStringList replaced = {"1234567890|10", "1234567890|9[9,10)", "123456789y|10"};
    // clang-format off
    QTest::newRow("redo, then typing into the full field is refused")
        << "Edit1" << replace + QStringList{"<Ctrl+Z>", "<Ctrl+Y>", "5", "<Ctrl+Z>", "<Ctrl+Y>", "<Backspace>", "5"}
        << replaced + QStringList{"1234567890|9[9,10)", "123456789y|10", "123456789y|10",
                                  "1234567890|9[9,10)", "123456789y|10", "123456789|9", "1234567895|10"};
    QTest::newRow("Ctrl+Shift+Z redoes the same")
        << "Edit2" << replace + QStringList{"<Ctrl+Z>", "<Ctrl+Shift+Z>", "5", "<Ctrl+Z>"}
        << replaced + QStringList{"1234567890|9[9,10)", "123456789y|10", "123456789y|10",
                                  "1234567890|9[9,10)"};
    QTest::newRow("the context menu's Undo and Redo")
        << "Edit3" << replace + QStringList{"menu Undo", "menu Redo", "5", "menu Undo", "menu Redo", "6"}
        << replaced + QStringList{"1234567890|9[9,10)", "123456789y|10", "123456789y|10",
                                  "1234567890|9[9,10)", "123456789y|10", "123456789y|10"};
    // "12x" leaves room for 7, so the clipboard text is cut to "8633337". Two undos then take back
    // the paste and the typed x.
    QTest::newRow("paste after redo is cut to the room left")
        << "Edit1" << QStringList{"123", "<Shift+Left>", "x", "<Ctrl+Z>", "<Ctrl+Shift+Z>",
                                  "clipboard 86333376257.670900", "<Ctrl+V>", "<Ctrl+Z>", "<Ctrl+Z>"}
        << QStringList{"123|3", "123|2[2,3)", "12x|3", "123|2[2,3)", "12x|3",
                       "12x|3", "12x8633337|10", "12x|3", "123|2[2,3)"};
    QTest::newRow("typing after redo in a field without limit")
        << "Edit4" << QStringList{"12", "<Shift+Left>", "y", "<Ctrl+Z>", "<Ctrl+Y>", "5", "<Ctrl+Z>"}
        << QStringList{"12|2", "12|1[1,2)", "1y|2", "12|1[1,2)", "1y|2", "1y5|3", "12|1[1,2)"};
    // Delete with the only character selected empties the field. Redo empties it again, and typing
    // afterwards still works.
    QTest::newRow("redo of a deletion that empties the field")
        << "Edit2" << QStringList{"5", "<Shift+Left>", "<Delete>", "<Ctrl+Z>", "<Ctrl+Y>", "ab"}
        << QStringList{"5|1", "5|0[0,1)", "|0", "5|0[0,1)", "|0", "ab|2"};
    // clang-format on
  }

  void undoRedoKeepTextAndSelection() {
    QFETCH(QString, field);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, states);
    // Each step needs its expected state, or the loop would index past states.
    QCOMPARE(steps.size(), states.size());
    TEdit& edit = w_->Edit(field);
    edit.SetText("");
    QVERIFY(ShowAndActivate(*w_->form));
    w_->form->FocusControl(edit);
    for (qsizetype i = 0; i < steps.size(); ++i) {
      const QString& step = steps[i];
      if (step == "menu Undo" || step == "menu Redo") {
        QVERIFY(ChooseFromContextMenu(
            edit, step == "menu Undo" ? QKeySequence::Undo : QKeySequence::Redo));
      } else if (step.startsWith("clipboard ")) {
        QGuiApplication::clipboard()->setText(step.mid(10));
      } else if (step.startsWith('<') && step.endsWith('>')) {
        // The angle brackets are stripped and the inside parsed as a key sequence. A misspelled
        // name gives Key_unknown, which the next check reports.
        const QKeyCombination keys = QKeySequence(step.mid(1, step.size() - 2))[0];
        QVERIFY2(keys.key() != Qt::Key_unknown, qPrintable(step));
        QTest::keyClick(&edit, keys.key(), keys.keyboardModifiers());
      } else {
        QTest::keyClicks(&edit, step);
      }
      // Steps are counted from 1 in the failure messages.
      const QString where = QString("after step %1, %2").arg(i + 1).arg(step);
      QVERIFY2(CaretAndSelection(edit) == states[i],
               qPrintable(where + ": " + CaretAndSelection(edit) + ", not " + states[i]));
      if (edit.hasSelectedText()) {
        QVERIFY2(edit.selectionStart() >= 0 && edit.selectionEnd() <= edit.text().size(),
                 qPrintable(where));
      }
      // No NUL character may appear in the text after any step.
      QVERIFY2(!edit.text().contains(QChar(0)), qPrintable(where));
    }
  }

  void contextMenuPasteIsCutToFit() {
    QVERIFY(ShowAndActivate(*w_->form));
    TEdit& edit = w_->Edit("Edit2");
    // Edit2 is empty, so the menu's Paste keeps the first 10 of the 15 characters.
    QGuiApplication::clipboard()->setText("123456789012345");
    QVERIFY(ChooseFromContextMenu(edit, QKeySequence::Paste));
    QCOMPARE(edit.text(), QString("1234567890"));
  }

  void dropIsCutToFit() {
    QVERIFY(ShowAndActivate(*w_->form));
    TEdit& edit = w_->Edit("Edit1");
    QTest::keyClicks(&edit, "1234567");
    QMimeData data;
    data.setText("abcdef");
    // Near the right edge, past the end of the seven characters, so the drop lands at the end. The
    // enter, move and drop events follow the order of a real drag.
    const QPoint end(edit.width() - 2, edit.height() / 2);
    QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &enter);
    QDragMoveEvent move(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &move);
    QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &drop);
    // Seven characters leave room for 3, so "abc" of "abcdef" goes in.
    QCOMPARE(edit.text(), QString("1234567abc"));
  }

  void composedTextIsCutToFit() {
    QVERIFY(ShowAndActivate(*w_->form));
    TEdit& edit = w_->Edit("Edit3");
    edit.SetText("12345678");
    edit.end(false);
    QInputMethodEvent composed;
    composed.setCommitString(QString::fromUtf8("\u00e9\u00e8\u00ea"));
    QApplication::sendEvent(&edit, &composed);
    // Eight characters leave room for two of the three committed accented letters.
    QCOMPARE(edit.text(), QString::fromUtf8("12345678\u00e9\u00e8"));
  }

  // Text that the program writes is never cut, is read back whole and is shown
  // from its first character.
  void programTextIsNeverCut() {
    QVERIFY(ShowAndActivate(*w_->form));
    TEdit& edit = w_->Edit("Edit3");
    // 13 characters against Edit3's limit of 10: read back unchanged, with the caret at 0 so the
    // first character is in view.
    const std::string result = "-1234,5678901";
    edit.SetText(result);
    QCOMPARE(edit.Text(), result);
    QCOMPARE(edit.text().size(), 13);
    QCOMPARE(edit.cursorPosition(), 0);
    // Nor by Qt's own maximum length, 32,767 characters unless told otherwise.
    const std::string megabyte(1 << 20, '7');
    // Limited and unlimited fields alike take the full 1,048,576 characters from the program.
    for (const char* name : {"Edit1", "Edit3", "Edit6"}) {
      w_->Edit(name).SetText(megabyte);
      QCOMPARE(w_->Edit(name).Text().size(), megabyte.size());
    }
  }
};

QTEST_MAIN(FocusFormTest)
#include "focus_form_test.moc"
