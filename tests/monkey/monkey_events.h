#pragma once
// The user events of the GUI monkey: what one event is, how a seed turns into
// a stream of them, and the one-line text form in which a run is logged and
// replayed. The stream depends on the seed and the window's layout only, never
// on what the program does, so a seed replays exactly and any prefix of a run
// can be written out again from its seed.

#include <QRect>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace monkey {

enum class Kind {
  Key,    // a key: pressed and released, or only pressed, or only released
  Mouse,  // a mouse button at a point of the window
  Paste,  // the clipboard is given a text (raw bytes, decoded as UTF-8), then Ctrl+V
  Fill,   // a left click in a field, Ctrl+A, then the text typed key by key
};

enum class Action { Click, Press, Release, DoubleClick };

struct Event {
  Kind kind = Kind::Key;
  Action action = Action::Click;
  int key = 0;        // Qt::Key
  int modifiers = 0;  // Qt::KeyboardModifiers
  int button = 1;     // Qt::MouseButton
  int x = 0, y = 0;   // window coordinates
  int choice = 0;     // what to do with a context menu that opens: 0 Escape, k > 0 k-th item
  std::string text;   // key text, clipboard bytes or typed text (UTF-8 except for pastes)
  std::string field;  // Fill: "Edit1" or "Edit2"

  bool operator==(const Event&) const = default;
};

// One line, without a line break; Parse(Format(e)) == e.
std::string Format(const Event& event);
// nullopt for a line that is not an event (blank, a comment, or malformed; `error`
// tells which).
std::optional<Event> Parse(const std::string& line, std::string* error);

// The 64-bit Mersenne Twister, whose output the C++ standard fixes, with
// distributions written here: the standard ones differ between libraries.
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  // Uniform in [0, n), n > 0, without modulo bias.
  std::uint64_t Below(std::uint64_t n);
  int Between(int low, int high) { return low + int(Below(std::uint64_t(high - low + 1))); }
  bool Chance(int percent) { return Below(100) < std::uint64_t(percent); }

 private:
  std::mt19937_64 engine_;
};

struct NamedRect {
  std::string name;
  QRect rect;
};

// The seeded stream of events for a window of the given size and controls.
class Generator {
 public:
  Generator(std::uint64_t seed, QRect window, std::vector<NamedRect> controls, char decimal_mark);
  Event Next();

 private:
  Event TypedCharacter();
  Event SpecialKey();
  Event Click(const QRect& where, int button, Action action);
  Event PointInControl(const std::string& name, int button, Action action);
  QRect RectOf(const std::string& name) const;
  std::string Number();
  std::string ClipboardBytes();

  Random random_;
  QRect window_;
  std::vector<NamedRect> controls_;
  char mark_;
};

}  // namespace monkey
