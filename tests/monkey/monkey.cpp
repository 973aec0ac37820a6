// The GUI monkey: the real main window with the application object, driven by a
// seeded stream of random user events through Qt's window-system entry points
// (as a display server delivers them, so that modality applies), with the
// program's invariants checked after every event.
//
//   bilan_monkey [--seed S] [--events N] [--log-dir DIR]
//   bilan_monkey --replay FILE
//
// BILAN_MONKEY_SEED, BILAN_MONKEY_EVENTS and BILAN_MONKEY_LOG_DIR stand in for
// the options; --default-seed and --default-events apply when neither the
// option nor the environment gives one. A failure prints the seed, the event
// index and the last 50 events, writes the whole sequence up to the failing
// event to a file that --replay runs again, and reduces the last events to a
// few that break the same invariant on a fresh window (also written out).

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/energy_balance.h"
#include "calc/fields.h"
#include "monkey_events.h"
#include "platform/gui/application.h"
#include "platform/runtime/decimal_mark.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/float_env.h"
#include "ui/form1.h"

namespace monkey {
namespace {

constexpr int kTypedLimit = 10;
constexpr std::size_t kKeptEvents = 50;

const QString kOverflowBox = QStringLiteral("D\u00e9bordement en virgule flottante.");
const QString kFocusBox =
    QStringLiteral("Impossible de focaliser une fen\u00eatre d\u00e9sactiv\u00e9e ou invisible.");
const QString kNotANumberTail =
    QStringLiteral("' n'est pas une valeur en virgule flottante correcte.");

QString NotANumberBox(const QString& text) { return "'" + text + kNotANumberTail; }

// Characters as the typed-text limit counts them: a surrogate pair is one.
qsizetype Characters(const QString& text) { return text.toUcs4().size(); }

QString Quoted(const QString& text) {
  QString shown = text.left(60);
  for (QChar& c : shown) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = QChar(0x2426);
  }
  return "\"" + shown + (text.size() > 60 ? "\"..." : "\"") + " (" +
         QString::number(Characters(text)) + " characters)";
}

// A text holder that remembers whether the calculation wrote it.
class Holder : public bilan::TextInMemory {
 public:
  using TextInMemory::TextInMemory;
  void SetText(const std::string& text) override {
    written = true;
    TextInMemory::SetText(text);
  }
  bool written = false;
};

struct Options {
  std::uint64_t seed = 1;
  long events = 20000;
  std::string replay;  // the file that the events come from, instead of the seed
  std::string log_dir = ".";
};

struct Box {
  QString text, caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool only_ok = false;
};

struct Stats {
  long events = 0, calculations = 0, not_a_number = 0, overflows = 0, clearings = 0, boxes = 0,
       menus = 0;
};

class Monkey : public QObject {
 public:
  // Events from the seed, or `script` when given (a replay).
  explicit Monkey(const Options& options, std::optional<std::vector<Event>> script = {})
      : options_(options), script_(std::move(script)) {}
  ~Monkey() override { Finish(); }

  // Runs the events; false after a failure, which `report` prints.
  bool Run(bool report);
  long FailedAt() const { return failed_at_; }
  const QString& Failure() const { return failure_; }
  // Up to `count` events that end with the failing one.
  std::vector<Event> EventsBeforeFailure(std::size_t count) const;
  // Closes the window and ends the application object.
  void Finish();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum Control { kEdit1, kEdit2, kEdit3, kEdit4, kEdit5, kEdit6, kButton1, kButton2, kNone };

  void Start();
  bool Step(long index, const Event& event);
  void Execute(const Event& event);
  void SendKey(QWindow* window, Action action, int key, int modifiers, const QString& text);
  void TypeText(const QString& text);
  void HandleMenu(const Event& event);
  void CloseBox();
  void OnEquals();
  void OnClear();
  void CheckAfter(const Event& event);
  std::optional<Control> PredictedFocus(const Event& event, Control focused) const;
  Control ControlAt(int x, int y) const;
  bool Settle();
  void Fail(const QString& what);

  std::vector<QWidget*> Ring() const;
  Control FocusedControl() const;
  std::array<QString, 6> Texts() const;
  static const char* Name(Control control);
  std::vector<NamedRect> Layout() const;
  void Report(long index) const;

  Options options_;
  std::optional<std::vector<Event>> script_;
  long failed_at_ = -1;
  std::unique_ptr<bilan::TApplication> application_;
  Stats stats_;
  QString failure_;

  // Per event.
  std::array<QString, 6> before_;  // texts before the event, then after each click
  std::vector<Control> clicks_;    // buttons clicked during the event, in order
  std::vector<Box> boxes_;         // error boxes shown during the event
  std::size_t boxes_checked_ = 0;  // boxes already matched with an "="
  bool edit_written_[3] = {};      // the program wrote Edit1..Edit3 during the event

  // Across events.
  // The length of the text that the program last wrote into Edit1..Edit3.
  std::array<qsizetype, 3> ceiling_ = {0, 0, 0};
  bool mouse_held_ = false;
  bool space_held_ = false;
  QPointer<QMessageBox> open_box_;
  long box_count_ = 0;
  std::deque<std::pair<long, Event>> last_;
};

std::vector<QWidget*> Monkey::Ring() const {
  return {Form1->Edit1, Form1->Edit2, Form1->Edit3,   Form1->Edit4,
          Form1->Edit5, Form1->Edit6, Form1->Button1, Form1->Button2};
}

const char* Monkey::Name(Control control) {
  static const char* const kNames[] = {"Edit1", "Edit2",   "Edit3",   "Edit4", "Edit5",
                                       "Edit6", "Button1", "Button2", "(none)"};
  return kNames[control];
}

Monkey::Control Monkey::FocusedControl() const {
  const std::vector<QWidget*> ring = Ring();
  for (std::size_t i = 0; i < ring.size(); ++i) {
    if (ring[i] == QApplication::focusWidget()) return Control(i);
  }
  return kNone;
}

std::array<QString, 6> Monkey::Texts() const {
  return {Form1->Edit1->text(), Form1->Edit2->text(), Form1->Edit3->text(),
          Form1->Edit4->text(), Form1->Edit5->text(), Form1->Edit6->text()};
}

std::vector<NamedRect> Monkey::Layout() const {
  std::vector<NamedRect> controls;
  for (const TControl* control : Form1->Controls()) {
    controls.push_back({control->Name(), control->BoundsRect()});
  }
  return controls;
}

void Monkey::Fail(const QString& what) {
  if (failure_.isEmpty()) failure_ = what;
}

void Monkey::Start() {
  application_ = std::make_unique<bilan::TApplication>("Bilan", QIcon());
  application_->CreateForm(Form1);
  QObject::connect(Form1->Button1, &QAbstractButton::clicked, this, [this] { OnEquals(); });
  QObject::connect(Form1->Button2, &QAbstractButton::clicked, this, [this] { OnClear(); });
  qApp->installEventFilter(this);
  Form1->show();
  Form1->activateWindow();
  if (!QTest::qWaitForWindowActive(Form1)) Fail("the main window never became active");
  QGuiApplication::clipboard()->clear();
  for (int i = 0; i < 3; ++i) ceiling_[i] = Characters(Texts()[i]);
}

bool Monkey::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (auto* box = qobject_cast<QMessageBox*>(widget)) {
      if (open_box_ != nullptr) Fail("an error box opened while another was open");
      open_box_ = box;
      // Closed from inside the box's own loop, as soon as that loop runs.
      QTimer::singleShot(0, this, [this] { CloseBox(); });
    } else if (widget->isWindow() && widget != Form1 && !qobject_cast<QMenu*>(widget)) {
      Fail("an unexpected window opened: " + QString(widget->metaObject()->className()));
    }
  }
  return QObject::eventFilter(watched, event);
}

// Records the open box, clicks the main window (which the box must block), and
// closes the box as a user does: Enter, or a click on OK, in turn.
void Monkey::CloseBox() {
  QPointer<QMessageBox> box = open_box_;
  if (box == nullptr) return;
  ++stats_.boxes;
  Box seen;
  seen.text = box->text();
  seen.caption = box->windowTitle();
  seen.icon = box->icon();
  seen.only_ok = box->buttons().size() == 1 && box->standardButtons() == QMessageBox::Ok;
  boxes_.push_back(seen);

  const std::array<QString, 6> texts = Texts();
  const std::size_t clicks = clicks_.size();
  const QPoint clear = Form1->Button2->geometry().center();
  QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, clear);
  if (clicks_.size() != clicks || Texts() != texts)
    Fail("a click on the main window got through the open error box");

  if (box_count_++ % 2 == 0) {
    QTest::keyClick(box->windowHandle(), Qt::Key_Return);
  } else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
    QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {},
                      ok->mapTo(box.data(), ok->rect().center()));
  }
  if (box != nullptr && box->isVisible()) {
    Fail("the error box did not close on " +
         QString(box_count_ % 2 == 1 ? "Enter" : "a click on OK"));
    box->done(0);
  }
  open_box_ = nullptr;
}

// Runs after the "=" handler has returned (and any box has been closed).
void Monkey::OnEquals() {
  clicks_.push_back(kButton1);
  ++stats_.calculations;
  Holder holders[6];
  for (int i = 0; i < 6; ++i) holders[i].TextInMemory::SetText(before_[i].toStdString());
  std::optional<QString> expected_box;
  try {
    bilan::EnergyBalance({holders[0], holders[1], holders[2], holders[3], holders[4], holders[5]});
  } catch (const bilan::EOverflow& error) {
    ++stats_.overflows;
    expected_box = QString::fromStdString(bilan::WithClosingPeriod(error.Message()));
    if (*expected_box != kOverflowBox) Fail("the core's overflow message is " + *expected_box);
  } catch (const bilan::EConvertError& error) {
    ++stats_.not_a_number;
    expected_box = QString::fromStdString(bilan::WithClosingPeriod(error.Message()));
    if (*expected_box != NotANumberBox(before_[0]) && *expected_box != NotANumberBox(before_[1]))
      Fail("the core's conversion message quotes neither input: " + *expected_box);
  } catch (const bilan::Exception& error) {
    Fail("the core failed with " + QString(error.ClassName()));
  }

  const std::array<QString, 6> now = Texts();
  for (int i = 0; i < 6; ++i) {
    const QString expected = QString::fromStdString(holders[i].Text());
    if (now[i] != expected) {
      Fail(QString("after \"=\" %1 holds %2, the core wrote %3")
               .arg(Name(Control(i)), Quoted(now[i]), Quoted(expected)));
    }
  }
  const std::vector<Box> shown(boxes_.begin() + long(boxes_checked_), boxes_.end());
  boxes_checked_ = boxes_.size();
  if (!expected_box && !shown.empty())
    Fail("\"=\" succeeded but a box showed " + Quoted(shown.front().text));
  if (expected_box) {
    if (shown.size() != 1) {
      Fail(QString("\"=\" failed with %1 but %2 boxes showed")
               .arg(Quoted(*expected_box))
               .arg(shown.size()));
    } else if (shown.front().text != *expected_box) {
      Fail("\"=\" failed with " + Quoted(*expected_box) + " but the box showed " +
           Quoted(shown.front().text));
    }
  }
  if (holders[2].written) edit_written_[2] = true;
  before_ = now;
}

void Monkey::OnClear() {
  clicks_.push_back(kButton2);
  ++stats_.clearings;
  for (bool& written : edit_written_) written = true;
  before_ = Texts();
}

void Monkey::SendKey(QWindow* window, Action action, int key, int modifiers, const QString& text) {
  const auto mods = Qt::KeyboardModifiers(modifiers);
  switch (action) {
    case Action::Press:
      QTest::sendKeyEvent(QTest::Press, window, Qt::Key(key), text, mods);
      break;
    case Action::Release:
      QTest::sendKeyEvent(QTest::Release, window, Qt::Key(key), text, mods);
      break;
    default:
      QTest::sendKeyEvent(QTest::Click, window, Qt::Key(key), text, mods);
  }
}

// Each character as its key: the key code of a character is its capital's.
void Monkey::TypeText(const QString& text) {
  for (char32_t c : text.toUcs4()) {
    const QString one = QString::fromUcs4(&c, 1);
    const QString upper = one.toUpper();
    const int key = upper.size() == 1 ? upper.at(0).unicode() : int(Qt::Key_unknown);
    SendKey(Form1->windowHandle(), Action::Click, key,
            one != one.toLower() ? int(Qt::ShiftModifier) : 0, one);
  }
}

void Monkey::Execute(const Event& e) {
  QWindow* window = Form1->windowHandle();
  switch (e.kind) {
    case Kind::Key:
      SendKey(window, e.action, e.key, e.modifiers, QString::fromStdString(e.text));
      break;
    case Kind::Paste:
      QGuiApplication::clipboard()->setText(
          QString::fromUtf8(e.text.data(), qsizetype(e.text.size())));
      SendKey(window, Action::Click, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
      break;
    case Kind::Fill: {
      TEdit* edit = e.field == "Edit1" ? Form1->Edit1 : Form1->Edit2;
      QTest::mouseClick(window, Qt::LeftButton, {}, edit->geometry().center());
      SendKey(window, Action::Click, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
      TypeText(QString::fromStdString(e.text));
      break;
    }
    case Kind::Mouse: {
      const auto button = Qt::MouseButton(e.button);
      const QPoint at(e.x, e.y);
      switch (e.action) {
        case Action::Press:
          QTest::mousePress(window, button, {}, at);
          break;
        case Action::Release:
          QTest::mouseRelease(window, button, {}, at);
          break;
        case Action::DoubleClick:
          // Two clicks within the double-click time (QTest steps its clock
          // by 1 ms a press). A box that the first one opened has been
          // closed; the window system brings the window back before the
          // second press reaches it.
          QTest::mousePress(window, button, {}, at);
          QTest::mouseRelease(window, button, {}, at);
          Settle();
          QTest::mousePress(window, button, {}, at);
          QTest::mouseRelease(window, button, {}, at);
          break;
        case Action::Click:
          QTest::mouseClick(window, button, {}, at);
      }
      HandleMenu(e);
      break;
    }
  }
}

// A context menu that the event opened: Escape, or the chosen item by keyboard.
void Monkey::HandleMenu(const Event& e) {
  QCoreApplication::processEvents();
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (menu == nullptr) return;
  ++stats_.menus;
  QWindow* window = menu->windowHandle();
  if (e.choice == 0) {
    QTest::keyClick(window, Qt::Key_Escape);
  } else {
    for (int i = 0; i < e.choice; ++i) QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Return);
    // With every item disabled Enter chooses nothing; the user then leaves.
    QCoreApplication::processEvents();
    if (QApplication::activePopupWidget() == menu) QTest::keyClick(window, Qt::Key_Escape);
  }
}

bool Monkey::Settle() {
  for (int i = 0; i < 400; ++i) {
    bool answered = false;
    QMetaObject::invokeMethod(
        qApp, [&answered] { answered = true; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    if (!answered) continue;
    if (QApplication::activeModalWidget() == nullptr &&
        QApplication::activePopupWidget() == nullptr && QApplication::activeWindow() == Form1 &&
        QApplication::focusWidget() != nullptr)
      return true;
    if (i > 10) QThread::usleep(500);
  }
  return false;
}

void Monkey::CheckAfter(const Event& e) {
  if (!Settle()) {
    Fail(QString("the window did not settle: active window %1, modal %2, popup %3, focus %4")
             .arg(QApplication::activeWindow()
                      ? QApplication::activeWindow()->metaObject()->className()
                      : "none")
             .arg(QApplication::activeModalWidget() != nullptr)
             .arg(QApplication::activePopupWidget() != nullptr)
             .arg(Name(FocusedControl())));
    return;
  }

  // Exactly one of the eight controls of the ring has the focus, and the
  // window knows it as its ActiveControl; only a focused button is framed.
  const Control focused = FocusedControl();
  int holding = 0;
  for (QWidget* control : Ring()) holding += control->hasFocus() ? 1 : 0;
  if (focused == kNone || holding != 1) {
    const QWidget* w = QApplication::focusWidget();
    Fail(QString("the focus is on %1, not on exactly one control of the ring")
             .arg(w ? w->metaObject()->className() : "nothing"));
    return;
  }
  if (Form1->ActiveControl() == nullptr ||
      &Form1->ActiveControl()->Widget() != QApplication::focusWidget())
    Fail(QString("the ActiveControl is not %1, which has the focus").arg(Name(focused)));
  if (Form1->Button1->isDefault() != (focused == kButton1) ||
      Form1->Button2->isDefault() != (focused == kButton2))
    Fail(QString("the focus is on %1 but the framed buttons are: %2%3")
             .arg(Name(focused), Form1->Button1->isDefault() ? "Button1 " : "",
                  Form1->Button2->isDefault() ? "Button2" : ""));

  // Every box carries one of the program's messages, captioned with the title,
  // with one OK button and the stop icon; every box belongs to a failed "=".
  static const QRegularExpression not_a_number(
      "\\A'.*" + QRegularExpression::escape(kNotANumberTail) + "\\z",
      QRegularExpression::DotMatchesEverythingOption);
  for (const Box& box : boxes_) {
    if (box.text != kOverflowBox && box.text != kFocusBox &&
        !not_a_number.match(box.text).hasMatch())
      Fail("an error box showed a text the program does not have: " + Quoted(box.text));
    if (box.caption != application_->Title() || box.icon != QMessageBox::Critical || !box.only_ok)
      Fail("an error box is not captioned \"" + application_->Title() +
           "\" with the stop icon and one OK button");
  }
  if (boxes_checked_ != boxes_.size()) Fail("an error box showed outside any \"=\"");

  // The typed-text limit: Edit1..Edit3 never grow beyond 10 characters by
  // typing or pasting. Only the program writes longer texts (into Edit3), and
  // undo can bring back only texts that the field held since the program's
  // last write.
  const std::array<QString, 6> now = Texts();
  const bool may_undo = (e.kind == Kind::Key && (e.key == Qt::Key_Z || e.key == Qt::Key_Y) &&
                         (e.modifiers & Qt::ControlModifier)) ||
                        (e.kind == Kind::Mouse && e.button == Qt::RightButton);
  for (int i = 0; i < 3; ++i) {
    const qsizetype length = Characters(now[i]);
    if (edit_written_[i]) {
      ceiling_[i] = length;
      continue;
    }
    const qsizetype allowed =
        std::max<qsizetype>(kTypedLimit, may_undo ? ceiling_[i] : Characters(before_[i]));
    if (length > allowed) {
      Fail(QString("%1 holds %2 after typing or pasting (it held %3)")
               .arg(Name(Control(i)), Quoted(now[i]), Quoted(before_[i])));
    }
  }

  // After "C": six empty fields and the focus in Edit6. After "=": the focus
  // on "=", also when its error box has been closed.
  if (!clicks_.empty() && clicks_.back() == kButton2) {
    for (int i = 0; i < 6; ++i) {
      if (!now[i].isEmpty())
        Fail(QString("after \"C\" %1 holds %2").arg(Name(Control(i)), Quoted(now[i])));
    }
    if (focused != kEdit6) Fail(QString("after \"C\" the focus is on %1").arg(Name(focused)));
  } else if (!clicks_.empty() && clicks_.back() == kButton1 && focused != kButton1) {
    Fail(QString("after \"=\" the focus is on %1").arg(Name(focused)));
  }
}

Monkey::Control Monkey::ControlAt(int x, int y) const {
  const std::vector<QWidget*> ring = Ring();
  const QWidget* under = Form1->childAt(x, y);
  for (std::size_t i = 0; i < ring.size(); ++i) {
    if (ring[i] == under) return Control(i);
  }
  return kNone;
}

// The control that has the focus after the event, where the ring decides it:
// Tab and Shift+Tab step around the ring, the arrows step from a button and
// stay in a field, Ctrl+Tab and the other keys leave the focus alone, a left
// press focuses the control of the ring under it and leaves the focus alone
// elsewhere. nullopt where the event's effect is not modelled (other buttons).
std::optional<Monkey::Control> Monkey::PredictedFocus(const Event& e, Control focused) const {
  if (focused == kNone) return std::nullopt;
  const auto next = [focused](int step) { return Control((int(focused) + step + 8) % 8); };
  const bool on_button = focused == kButton1 || focused == kButton2;
  const bool ctrl_or_alt = e.modifiers & (Qt::ControlModifier | Qt::AltModifier);
  switch (e.kind) {
    case Kind::Key:
      if (e.action != Action::Click) return focused;
      if (e.key == Qt::Key_Tab && !ctrl_or_alt) return next(1);
      if (e.key == Qt::Key_Backtab && !ctrl_or_alt) return next(-1);
      if (on_button && (e.key == Qt::Key_Right || e.key == Qt::Key_Down)) return next(1);
      if (on_button && (e.key == Qt::Key_Left || e.key == Qt::Key_Up)) return next(-1);
      return focused;
    case Kind::Paste:
      return focused;
    case Kind::Fill:
      return e.field == "Edit1" ? kEdit1 : kEdit2;
    case Kind::Mouse: {
      if (e.button != Qt::LeftButton) return std::nullopt;
      if (e.action == Action::Release) return focused;
      const Control under = ControlAt(e.x, e.y);
      return under == kNone ? focused : under;
    }
  }
  return std::nullopt;
}

bool Monkey::Step(long index, const Event& e) {
  last_.emplace_back(index, e);
  if (last_.size() > kKeptEvents) last_.pop_front();
  ++stats_.events;

  before_ = Texts();
  clicks_.clear();
  boxes_.clear();
  boxes_checked_ = 0;
  for (bool& written : edit_written_) written = false;

  // Which click the event must make: a left click on a button, or Enter or
  // Space on the focused button. Other events may click only when they end a
  // press (mouse or Space) that an earlier event began.
  const Control focused = FocusedControl();
  const bool on_button = focused == kButton1 || focused == kButton2;
  std::optional<Control> must;
  bool may_click = false;
  if (e.kind == Kind::Mouse && e.button == Qt::LeftButton) {
    const QWidget* under = Form1->childAt(e.x, e.y);
    const Control target = under == Form1->Button1   ? kButton1
                           : under == Form1->Button2 ? kButton2
                                                     : kNone;
    if (e.action == Action::Click && target != kNone && !mouse_held_ && !space_held_) must = target;
    may_click = e.action != Action::Press;
  } else if (e.kind == Kind::Key && on_button) {
    const bool plain_enter =
        (e.key == Qt::Key_Return || e.key == Qt::Key_Enter) &&
        !(e.modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (plain_enter && e.action != Action::Release) must = focused;
    if (e.key == Qt::Key_Space && e.modifiers == 0) {
      if (e.action == Action::Click && !mouse_held_ && !space_held_) must = focused;
      may_click = e.action != Action::Press;
    }
  } else if (e.kind == Kind::Key && e.key == Qt::Key_Space && e.action != Action::Press) {
    may_click = true;  // a Space held on a button since an earlier event
  }

  const std::optional<Control> focus_after = PredictedFocus(e, focused);
  Execute(e);

  if (e.kind == Kind::Mouse && e.button == Qt::LeftButton) mouse_held_ = e.action == Action::Press;
  if (e.kind == Kind::Key && e.key == Qt::Key_Space)
    space_held_ = e.action == Action::Press && on_button;

  CheckAfter(e);
  if (must && clicks_ != std::vector<Control>{*must}) {
    Fail(QString("the event should have clicked %1 once; clicks: %2")
             .arg(Name(*must))
             .arg(clicks_.size()));
  } else if (!must && !may_click && !clicks_.empty()) {
    Fail(QString("the event clicked %1").arg(Name(clicks_.front())));
  }
  // Where the keys and the left button move the focus, when no click ran.
  if (focus_after && clicks_.empty() && boxes_.empty() && FocusedControl() != *focus_after) {
    Fail(QString("the focus went from %1 to %2, not to %3")
             .arg(Name(focused), Name(FocusedControl()), Name(*focus_after)));
  }
  if (!failure_.isEmpty()) {
    failed_at_ = index;
    return false;
  }
  return true;
}

std::vector<Event> Monkey::EventsBeforeFailure(std::size_t count) const {
  std::deque<Event> kept;
  const auto keep = [&](const Event& e) {
    kept.push_back(e);
    if (kept.size() > count) kept.pop_front();
  };
  if (script_) {
    for (long i = 0; i <= failed_at_ && i < long(script_->size()); ++i) keep((*script_)[i]);
  } else {
    Generator generator(options_.seed, Form1->rect(), Layout(), bilan::DecimalMark);
    for (long i = 0; i <= failed_at_; ++i) keep(generator.Next());
  }
  return {kept.begin(), kept.end()};
}

void Monkey::Finish() {
  if (application_ == nullptr) return;
  qApp->removeEventFilter(this);
  application_.reset();
  Form1 = nullptr;
}

void Monkey::Report(long index) const {
  std::fprintf(stderr, "MONKEY FAILURE at event %ld: %s\n", index, failure_.toUtf8().constData());
  if (options_.replay.empty()) {
    std::fprintf(stderr, "  seed %llu, event index %ld, decimal mark '%c', LC_ALL=%s\n",
                 static_cast<unsigned long long>(options_.seed), index, bilan::DecimalMark,
                 std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "");
  } else {
    std::fprintf(stderr, "  replay of %s, event index %ld, decimal mark '%c'\n",
                 options_.replay.c_str(), index, bilan::DecimalMark);
  }
  std::fprintf(stderr, "  the last %zu events, oldest first:\n", last_.size());
  for (const auto& [i, event] : last_)
    std::fprintf(stderr, "  %8ld  %s\n", i, Format(event).c_str());
  if (!options_.replay.empty()) return;

  // The stream depends only on the seed: written out again up to the failure.
  const std::string path = options_.log_dir + "/monkey-" + std::to_string(options_.seed) +
                           (bilan::DecimalMark == ',' ? "-comma" : "-dot") + ".events";
  std::ofstream out(path);
  out << "# bilan_monkey seed " << options_.seed << ", failing at event " << index << ": "
      << failure_.toStdString() << "\n";
  Generator generator(options_.seed, Form1->rect(), Layout(), bilan::DecimalMark);
  for (long i = 0; i <= index; ++i) out << Format(generator.Next()) << "\n";
  std::fprintf(stderr, "  whole sequence: %s\n", out ? path.c_str() : "(could not be written)");
  std::fprintf(stderr,
               "  replay: LC_ALL=%s bilan_monkey --replay %s\n"
               "      or: LC_ALL=%s bilan_monkey --seed %llu --events %ld\n",
               std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "", path.c_str(),
               std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "",
               static_cast<unsigned long long>(options_.seed), index + 1);
}

bool Monkey::Run(bool report) {
  Start();
  if (!failure_.isEmpty()) {
    std::fprintf(stderr, "MONKEY FAILURE at start: %s\n", failure_.toUtf8().constData());
    return false;
  }
  QElapsedTimer clock;
  clock.start();
  bool passed = true;
  if (script_) {
    for (std::size_t i = 0; passed && i < script_->size(); ++i)
      passed = Step(long(i), (*script_)[i]);
  } else {
    Generator generator(options_.seed, Form1->rect(), Layout(), bilan::DecimalMark);
    for (long i = 0; passed && i < options_.events; ++i) {
      passed = Step(i, generator.Next());
      if (report && (i + 1) % 100000 == 0) {
        std::fprintf(stderr, "monkey: %ld events, %s events/s\n", i + 1,
                     QString::number(double(i + 1) * 1e9 / double(clock.nsecsElapsed()), 'f', 0)
                         .toUtf8()
                         .constData());
      }
    }
  }
  if (!passed) {
    if (report) Report(failed_at_);
    return false;
  }
  if (!report) return true;
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  // Figures with a "." whatever the locale, for scripts that read them.
  const QString rate = QString::number(seconds > 0 ? double(stats_.events) / seconds : 0.0, 'f', 0);
  std::printf(
      "monkey: %ld events in %s s (%s events/s), seed %llu, decimal mark '%c'\n"
      "  %ld \"=\" (%ld not a number, %ld overflow), %ld \"C\", %ld error boxes, %ld context "
      "menus; no invariant broken\n",
      stats_.events, QString::number(seconds, 'f', 1).toUtf8().constData(),
      rate.toUtf8().constData(), static_cast<unsigned long long>(options_.seed), bilan::DecimalMark,
      stats_.calculations, stats_.not_a_number, stats_.overflows, stats_.clearings, stats_.boxes,
      stats_.menus);
  return true;
}

// The first words of a failure, which name the broken invariant.
QString Broken(const QString& failure) { return failure.section(QLatin1Char(' '), 0, 1); }

// Whether `events`, replayed on a fresh window, break the same invariant at
// their last event.
bool FailsAlike(const Options& options, const std::vector<Event>& events, const QString& failure) {
  Monkey attempt(options, events);
  return !attempt.Run(false) && attempt.FailedAt() == long(events.size()) - 1 &&
         Broken(attempt.Failure()) == Broken(failure);
}

// A short sequence that breaks the same invariant on a fresh window: the
// shortest failing run of the last events, then without each event that the
// failure does not need. Written next to the whole sequence.
void ReportReduced(const Options& options, const std::vector<Event>& last, const QString& failure) {
  // The shortest failing run of the last events, by doubling its length...
  std::vector<Event> reduced;
  for (std::size_t length = 1; reduced.empty(); length = std::min(2 * length, last.size())) {
    std::vector<Event> suffix(last.end() - long(length), last.end());
    if (FailsAlike(options, suffix, failure)) reduced = suffix;
    if (length == last.size()) break;
  }
  if (reduced.empty()) {
    std::fprintf(stderr, "  the last %zu events alone do not break it on a fresh window\n",
                 last.size());
    return;
  }
  // ...then without every run of events, halving their length, that the
  // failure does not need. The failing event itself stays last.
  for (std::size_t chunk = reduced.size() / 2; chunk >= 1; chunk /= 2) {
    for (std::size_t i = 0; i + chunk < reduced.size();) {
      std::vector<Event> without = reduced;
      without.erase(without.begin() + long(i), without.begin() + long(i + chunk));
      if (FailsAlike(options, without, failure)) {
        reduced = without;
      } else {
        i += chunk;
      }
    }
  }
  const std::string path = options.log_dir + "/monkey-" +
                           (options.replay.empty() ? std::to_string(options.seed) : "replay") +
                           (bilan::DecimalMark == ',' ? "-comma" : "-dot") + "-reduced.events";
  std::ofstream out(path);
  out << "# " << reduced.size() << " events that break it on a fresh window\n";
  for (const Event& e : reduced) out << Format(e) << "\n";
  std::fprintf(stderr, "  reduced to %zu events that break it on a fresh window:\n",
               reduced.size());
  for (const Event& e : reduced) std::fprintf(stderr, "            %s\n", Format(e).c_str());
  std::fprintf(stderr, "  written to %s (replay: bilan_monkey --replay %s)\n",
               out ? path.c_str() : "(could not be written)", path.c_str());
}

// The events of a log, one a line; comments and blank lines are skipped.
std::optional<std::vector<Event>> LoadEvents(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return std::nullopt;
  }
  std::vector<Event> events;
  std::string line, error;
  for (long number = 1; std::getline(in, line); ++number) {
    if (const std::optional<Event> event = Parse(line, &error)) {
      events.push_back(*event);
    } else if (!error.empty()) {
      std::fprintf(stderr, "%s:%ld: %s\n", path.c_str(), number, error.c_str());
      return std::nullopt;
    }
  }
  return events;
}

bool ParseNumber(const char* text, unsigned long long& value) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  value = std::strtoull(text, &end, 10);
  return *end == '\0';
}

int Usage() {
  std::fprintf(stderr,
               "usage: bilan_monkey [--seed S] [--events N] [--log-dir DIR]\n"
               "       bilan_monkey --replay FILE\n");
  return 2;
}

}  // namespace
}  // namespace monkey

namespace {
// The offscreen platform says so for every box and menu it shows.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support"))) return;
  // Font matching for the odd characters of random pastes.
  if (message.contains(QLatin1String("OpenType support missing"))) return;
  std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}
}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(QuietMessages);
  using monkey::Options;
  Options options;
  std::optional<unsigned long long> seed, events, default_seed, default_events;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    unsigned long long number = 0;
    if ((arg == "--seed" || arg == "--events" || arg == "--default-seed" ||
         arg == "--default-events") &&
        monkey::ParseNumber(value, number)) {
      (arg == "--seed"           ? seed
       : arg == "--events"       ? events
       : arg == "--default-seed" ? default_seed
                                 : default_events) = number;
      ++i;
    } else if (arg == "--replay" && value != nullptr) {
      options.replay = value;
      ++i;
    } else if (arg == "--log-dir" && value != nullptr) {
      options.log_dir = value;
      ++i;
    } else {
      return monkey::Usage();
    }
  }
  unsigned long long number = 0;
  if (!seed && monkey::ParseNumber(std::getenv("BILAN_MONKEY_SEED"), number)) seed = number;
  if (!events && monkey::ParseNumber(std::getenv("BILAN_MONKEY_EVENTS"), number)) events = number;
  if (const char* dir = std::getenv("BILAN_MONKEY_LOG_DIR"); dir && options.log_dir == ".")
    options.log_dir = dir;
  options.seed = seed.value_or(default_seed.value_or(1));
  options.events = long(events.value_or(default_events.value_or(20000)));

  bilan::InitFloatingPointEnvironment();
  bilan::InstallUserDefaultLocale();
  bilan::LoadDecimalMark();
  QApplication qt(argc, argv);
  std::optional<std::vector<monkey::Event>> script;
  if (!options.replay.empty()) {
    script = monkey::LoadEvents(options.replay);
    if (!script) return 2;
  }
  monkey::Monkey monkey(options, script);
  if (monkey.Run(true)) return 0;
  const std::vector<monkey::Event> last = monkey.EventsBeforeFailure(2048);
  const QString failure = monkey.Failure();
  monkey.Finish();
  monkey::ReportReduced(options, last, failure);
  return 1;
}
