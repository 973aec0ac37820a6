/*
 * Turns a seed into a stream of simulated keyboard, mouse, paste and fill events, and writes each
 * event as one text line that Parse reads back into the same Event. Format writes a kind word, an
 * action name, numbers and hexadecimal text, then an optional readable note after "#". Parse drops
 * everything from the first "#" before reading those fields. Generator draws every choice from its
 * one Random in a fixed order, so the same seed and layout give the same stream, and reordering or
 * adding a draw changes every later event.
 */
#include "monkey_events.h"

#include <QString>
#include <Qt>
#include <cstdio>
#include <sstream>

namespace monkey {

namespace {

// Each name must stay distinct, because ActionFromName finds an action by comparing against these
// strings; "?" is never written for the four enumerators.
const char* ActionName(Action action) {
  switch (action) {
    case Action::Click:
      return "click";
    case Action::Press:
      return "press";
    case Action::Release:
      return "release";
    case Action::DoubleClick:
      return "double";
  }
  return "?";
}

// Reverse lookup through ActionName, so a log name is spelled in one place only; for example
// "double" gives Action::DoubleClick and "dbl" gives nullopt.
std::optional<Action> ActionFromName(const std::string& name) {
  for (Action a : {Action::Click, Action::Press, Action::Release, Action::DoubleClick}) {
    if (name == ActionName(a)) return a;
  }
  return std::nullopt;
}

// Text as hexadecimal bytes ("-" for none), so that blanks, control characters
// and invalid UTF-8 survive the log.
std::string Hex(const std::string& bytes) {
  // Each byte becomes two lowercase digits, so "a b" becomes "612062". The result never holds a
  // blank or "#", so it stays one word that Parse can read.
  if (bytes.empty()) return "-";
  std::string out;
  char two[3];
  for (unsigned char c : bytes) {
    std::snprintf(two, sizeof two, "%02x", c);
    out += two;
  }
  return out;
}

// Inverse of Hex: "-" gives the empty string, and an odd length or a non-hex pair gives nullopt;
// for example "4a0a" gives 'J' followed by a line feed.
std::optional<std::string> FromHex(const std::string& hex) {
  if (hex == "-") return std::string();
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    // Reads at most two digits starting at offset i; the later pairs are still in the buffer but
    // are not read by this call.
    if (std::sscanf(hex.c_str() + i, "%2x", &value) != 1) return std::nullopt;
    out += char(value);
  }
  return out;
}

// A readable note after the event, ignored when the line is read back.
std::string Note(const Event& e) {
  // Modifiers come first in a fixed order, so Ctrl+Shift+Z reads "Ctrl+Shift+Z" whatever order the
  // bits were set in.
  if (e.kind == Kind::Key) {
    std::string note;
    if (e.modifiers & Qt::ControlModifier) note += "Ctrl+";
    if (e.modifiers & Qt::ShiftModifier) note += "Shift+";
    if (e.modifiers & Qt::KeypadModifier) note += "Keypad+";
    switch (e.key) {
      case Qt::Key_Tab:
        return note + "Tab";
      case Qt::Key_Backtab:
        return note + "Backtab";
      case Qt::Key_Return:
        return note + "Return";
      case Qt::Key_Enter:
        return note + "Enter";
      case Qt::Key_Escape:
        return note + "Escape";
      case Qt::Key_Left:
        return note + "Left";
      case Qt::Key_Right:
        return note + "Right";
      case Qt::Key_Up:
        return note + "Up";
      case Qt::Key_Down:
        return note + "Down";
      case Qt::Key_Home:
        return note + "Home";
      case Qt::Key_End:
        return note + "End";
      case Qt::Key_Backspace:
        return note + "Backspace";
      case Qt::Key_Delete:
        return note + "Delete";
      case Qt::Key_Space:
        return note + "Space";
      default:
        break;
    }
    // With Ctrl the text is a control byte, so the note shows the key code as a letter instead:
    // Qt::Key_A is 0x41, which prints as "Ctrl+A".
    if (e.modifiers & Qt::ControlModifier) return note + char(e.key);
    return note + "\"" + e.text + "\"";
  }
  // Mouse events get no note, so their lines carry no "#" part.
  if (e.kind == Kind::Fill) return e.field + " \"" + e.text + "\"";
  if (e.kind == Kind::Paste) return std::to_string(e.text.size()) + " bytes";
  return {};
}

}  // namespace

// Fields are separated by single blanks and each is one word, which is what Parse's extraction
// with >> expects; mouse events write no text and paste events no action.
std::string Format(const Event& e) {
  std::ostringstream line;
  switch (e.kind) {
    case Kind::Key:
      line << "key " << ActionName(e.action) << ' ' << e.key << ' ' << e.modifiers << ' '
           << Hex(e.text);
      break;
    case Kind::Mouse:
      line << "mouse " << ActionName(e.action) << ' ' << e.button << ' ' << e.x << ' ' << e.y << ' '
           << e.choice;
      break;
    case Kind::Paste:
      line << "paste " << Hex(e.text);
      break;
    case Kind::Fill:
      line << "fill " << e.field << ' ' << Hex(e.text);
      break;
  }
  const std::string note = Note(e);
  if (!note.empty()) {
    // The note stays on its line whatever it quotes.
    std::string printable;
    // Control characters and DEL become '?', so a quoted line feed cannot split the record. A '#'
    // inside the note is harmless because Parse cuts at the first '#', which comes after every
    // field.
    for (unsigned char c : note) printable += (c < 0x20 || c == 0x7f) ? '?' : char(c);
    line << "  # " << printable;
  }
  return line.str();
}

std::optional<Event> Parse(const std::string& full_line, std::string* error) {
  // Cutting at '#' works because no field written by Format can contain '#'. Words left over after
  // the last field are ignored.
  std::string line = full_line.substr(0, full_line.find('#'));
  std::istringstream in(line);
  std::string word;
  if (!(in >> word)) {
    // A cleared error tells a blank or comment-only line apart from a malformed one, which sets a
    // reason.
    if (error) error->clear();
    return std::nullopt;
  }
  Event e;
  auto fail = [&](const char* why) -> std::optional<Event> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::string action, hex;
  if (word == "key") {
    e.kind = Kind::Key;
    if (!(in >> action >> e.key >> e.modifiers >> hex))
      return fail("key: action key modifiers text");
  } else if (word == "mouse") {
    e.kind = Kind::Mouse;
    if (!(in >> action >> e.button >> e.x >> e.y >> e.choice))
      return fail("mouse: action button x y choice");
  } else if (word == "paste") {
    e.kind = Kind::Paste;
    if (!(in >> hex)) return fail("paste: bytes");
  } else if (word == "fill") {
    e.kind = Kind::Fill;
    if (!(in >> e.field >> hex)) return fail("fill: field text");
    if (e.field != "Edit1" && e.field != "Edit2") return fail("fill: Edit1 or Edit2");
  } else {
    return fail("unknown event");
  }
  // Action stays empty only for paste and fill, which leave e.action at Click.
  if (!action.empty()) {
    const auto a = ActionFromName(action);
    if (!a) return fail("unknown action");
    e.action = *a;
  }
  // A paste of no bytes is written as "-", which FromHex turns back into an empty text. Mouse
  // lines read no hex and keep an empty text.
  if (!hex.empty()) {
    const auto bytes = FromHex(hex);
    if (!bytes) return fail("bad hexadecimal text");
    e.text = *bytes;
  }
  return e;
}

// n must be nonzero because of the modulo. For n = 100, limit is 2^64 - 16, so the 16 top draws
// are redrawn and each remainder comes from the same number of draws.
std::uint64_t Random::Below(std::uint64_t n) {
  // Rejects the top partial range so that every value is equally likely.
  const std::uint64_t limit = ~std::uint64_t(0) - (~std::uint64_t(0) % n);
  std::uint64_t draw;
  do draw = engine_();
  while (draw >= limit);
  return draw % n;
}

Generator::Generator(std::uint64_t seed, QRect window, std::vector<NamedRect> controls,
                     char decimal_mark)
    : random_(seed), window_(window), controls_(std::move(controls)), mark_(decimal_mark) {}

namespace {

struct Weighted {
  int weight;
  int what;
};

// Walks the table, subtracting each weight until the draw falls inside one. With weights {70, 22,
// 8}, a draw of 85 passes the first entry with 15 left, which is below 22, so the second entry is
// chosen.
int Pick(Random& random, std::initializer_list<Weighted> table) {
  int total = 0;
  for (const auto& w : table) total += w.weight;
  // Exactly one draw per call, whatever the table, so the draw count stays predictable for replay.
  int draw = int(random.Below(std::uint64_t(total)));
  for (const auto& w : table) {
    if (draw < w.weight) return w.what;
    draw -= w.weight;
  }
  return table.begin()->what;
}

// The eight controls that take the focus, and every control of the window.
const char* const kRing[] = {"Edit1", "Edit2", "Edit3",   "Edit4",
                             "Edit5", "Edit6", "Button1", "Button2"};

// Encodes one code point as UTF-8, giving one to four bytes.
std::string Utf8(char32_t c) { return QString::fromUcs4(&c, 1).toStdString(); }

// Characters a French or English keyboard types, accented letters included.
const char32_t kAccented[] = {U'é', U'è', U'ê', U'à', U'â', U'ù', U'û', U'ç', U'ô', U'î',
                              U'ï', U'ë', U'É', U'È', U'À', U'Ç', U'œ', U'æ', U'ß', U'ñ',
                              U'ü', U'ö', U'ä', U'€', U'°', U'²', U'µ', U'§'};
// Used with sizeof - 1 so that the terminating NUL is never picked: 17 characters.
const char kPlain[] = "0123456789,.+-Ee ";

}  // namespace

// The weights add up to 98, so a typed character comes out 30 times in 98. Each branch consumes
// its own draws after the Pick.
Event Generator::Next() {
  enum {
    kTyped,
    kSpecial,
    kFill,
    kPaste,
    kClickControl,
    kClickAnywhere,
    kPressRelease,
    kDouble,
    kContextMenu,
    kMiddle,
    kEquals,
    kClear,
    kHalfKey
  };
  switch (Pick(random_, {{30, kTyped},
                         {26, kSpecial},
                         {8, kFill},
                         {5, kPaste},
                         {8, kClickControl},
                         {4, kClickAnywhere},
                         {3, kPressRelease},
                         {1, kDouble},
                         {2, kContextMenu},
                         {1, kMiddle},
                         {6, kEquals},
                         {2, kClear},
                         {2, kHalfKey}})) {
    case kTyped:
      return TypedCharacter();
    case kSpecial:
      return SpecialKey();
    case kFill: {
      Event e;
      e.kind = Kind::Fill;
      // Fill only targets Edit1 and Edit2, the two fields Parse accepts for fill.
      e.field = random_.Chance(50) ? "Edit1" : "Edit2";
      e.text = Number();
      return e;
    }
    case kPaste: {
      Event e;
      e.kind = Kind::Paste;
      e.text = ClipboardBytes();
      return e;
    }
    case kClickControl: {
      // controls_ must not be empty, or Below receives zero.
      const NamedRect& c = controls_[random_.Below(controls_.size())];
      return Click(c.rect, Qt::LeftButton, Action::Click);
    }
    case kClickAnywhere:
      return Click(window_, Qt::LeftButton, Action::Click);
    case kPressRelease: {
      const Action action = random_.Chance(50) ? Action::Press : Action::Release;
      if (random_.Chance(50)) return Click(window_, Qt::LeftButton, action);
      // Press and Release are drawn independently of any earlier press, so a release can arrive
      // with no button held.
      return PointInControl(kRing[random_.Below(8)], Qt::LeftButton, action);
    }
    case kDouble:
      return PointInControl(kRing[random_.Below(8)], Qt::LeftButton, Action::DoubleClick);
    case kContextMenu: {
      // Below(6) limits context menus and middle clicks to the six edits of kRing and leaves out
      // the buttons.
      Event e = random_.Chance(80)
                    ? PointInControl(kRing[random_.Below(6)], Qt::RightButton, Action::Click)
                    : Click(window_, Qt::RightButton, Action::Click);
      // Drawn after the point, so the position draws come first in the sequence.
      e.choice = random_.Between(0, 8);
      return e;
    }
    case kMiddle:
      return PointInControl(kRing[random_.Below(6)], Qt::MiddleButton, Action::Click);
    case kEquals:
      return PointInControl("Button1", Qt::LeftButton, Action::Click);
    case kClear:
      return PointInControl("Button2", Qt::LeftButton, Action::Click);
    // kHalfKey; kind keeps its Key default and modifiers stay zero.
    default: {
      // Space or Enter pressed, or released, alone: a key held across other events.
      Event e;
      e.action = random_.Chance(50) ? Action::Press : Action::Release;
      if (random_.Chance(50)) {
        e.key = Qt::Key_Space;
        e.text = " ";
      } else {
        e.key = Qt::Key_Return;
        e.text = "\r";
      }
      return e;
    }
  }
}

Event Generator::TypedCharacter() {
  Event e;
  if (random_.Chance(15)) {
    // 15% of typed characters are drawn from the accented table.
    const char32_t c = kAccented[random_.Below(std::size(kAccented))];
    e.text = Utf8(c);
    // The key code of a character is that of its capital.
    const QString upper = QString::fromStdString(e.text).toUpper();
    // 'é' gives 'É', key 0xC9. 'ß' upper-cases to "SS", which is two characters, so its key is
    // Key_unknown. Unlike ASCII capitals, accented capitals get no Shift.
    e.key = upper.size() == 1 ? upper.at(0).unicode() : int(Qt::Key_unknown);
    return e;
  }
  char c;
  if (random_.Chance(20)) {
    c = char('a' + random_.Below(26));
    if (random_.Chance(30)) c = char(c - 'a' + 'A');
  } else {
    // The 17 characters of kPlain cover digits, both decimal marks, signs, exponent letters and a
    // blank.
    c = kPlain[random_.Below(sizeof kPlain - 1)];
  }
  e.text = std::string(1, c);
  switch (c) {
    case ',':
      e.key = Qt::Key_Comma;
      break;
    case '.':
      e.key = Qt::Key_Period;
      break;
    case '+':
      e.key = Qt::Key_Plus;
      break;
    case '-':
      e.key = Qt::Key_Minus;
      break;
    case ' ':
      e.key = Qt::Key_Space;
      break;
    default:
      // Qt's letter keys are the capital ASCII codes, and digit keys equal their characters: 'e'
      // and 'E' both give key 'E', and only 'E' adds Shift.
      e.key = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
      if (c >= 'A' && c <= 'Z') e.modifiers = Qt::ShiftModifier;
  }
  return e;
}

Event Generator::SpecialKey() {
  struct Special {
    int key;
    int modifiers;
    const char* text;
  };
  // Entries listed twice are drawn twice as often: plain Tab comes out with a chance of 2 in 29.
  static const Special kKeys[] = {
      {Qt::Key_Tab, 0, "\t"},
      {Qt::Key_Tab, 0, "\t"},
      {Qt::Key_Backtab, Qt::ShiftModifier, ""},
      {Qt::Key_Backtab, Qt::ShiftModifier, ""},
      {Qt::Key_Tab, Qt::ControlModifier, ""},
      {Qt::Key_Return, 0, "\r"},
      {Qt::Key_Return, 0, "\r"},
      {Qt::Key_Return, Qt::ShiftModifier, "\r"},
      {Qt::Key_Return, Qt::ControlModifier, "\r"},
      {Qt::Key_Enter, Qt::KeypadModifier, "\r"},
      {Qt::Key_Escape, 0, "\x1b"},
      {Qt::Key_Left, 0, ""},
      {Qt::Key_Right, 0, ""},
      {Qt::Key_Up, 0, ""},
      {Qt::Key_Down, 0, ""},
      {Qt::Key_Left, Qt::ShiftModifier, ""},
      {Qt::Key_Right, Qt::ControlModifier, ""},
      {Qt::Key_Home, 0, ""},
      {Qt::Key_End, 0, ""},
      {Qt::Key_Home, Qt::ShiftModifier, ""},
      {Qt::Key_Backspace, 0, "\b"},
      {Qt::Key_Delete, 0, "\x7f"},
      {Qt::Key_A, Qt::ControlModifier, "\x01"},
      {Qt::Key_C, Qt::ControlModifier, "\x03"},
      {Qt::Key_X, Qt::ControlModifier, "\x18"},
      {Qt::Key_V, Qt::ControlModifier, "\x16"},
      {Qt::Key_Z, Qt::ControlModifier, "\x1a"},
      {Qt::Key_Y, Qt::ControlModifier, "\x19"},
      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "\x1a"},
  };
  // One draw selects a whole row, so the key, modifiers and text always match.
  const Special& s = kKeys[random_.Below(std::size(kKeys))];
  Event e;
  e.key = s.key;
  e.modifiers = s.modifiers;
  e.text = s.text;
  return e;
}

// An unknown name falls back to the whole window instead of failing.
QRect Generator::RectOf(const std::string& name) const {
  for (const auto& c : controls_) {
    if (c.name == name) return c.rect;
  }
  return window_;
}

// Between includes both ends, and QRect's right() and bottom() are the last pixel inside the
// rectangle. A rect at (10,10) of size 20x5 gives x in 10..29 and y in 10..14.
Event Generator::Click(const QRect& rect, int button, Action action) {
  // Controls may reach past the window's edge; the user clicks inside it.
  QRect where = rect & window_;
  if (where.isEmpty()) where = window_;
  Event e;
  e.kind = Kind::Mouse;
  e.action = action;
  e.button = button;
  e.x = random_.Between(where.left(), where.right());
  e.y = random_.Between(where.top(), where.bottom());
  return e;
}

Event Generator::PointInControl(const std::string& name, int button, Action action) {
  return Click(RectOf(name), button, action);
}

// Mostly numbers of every size in the locale's notation, some with the other
// mark, with exponents near the overflow limits, some not numbers at all.
std::string Generator::Number() {
  // The other mark is the one the locale does not use: '.' when mark_ is ',' and ',' otherwise.
  const char other = mark_ == ',' ? '.' : ',';
  std::string text;
  // 5% of results are empty; the sign is decided only after this.
  if (random_.Chance(5)) return text;
  if (random_.Chance(20)) text += random_.Chance(50) ? '-' : '+';
  if (random_.Chance(10)) {
    static const char* const kNear[] = {"1E4932",  "1E4931",  "1E4930", "5E4930", "4E4929",
                                        "1E-4951", "1E-5000", "9E4931", "3E4929", "1E5000"};
    return text + kNear[random_.Below(std::size(kNear))];
  }
  // Builds text such as "-123,45e-17" (with mark ','): 1 to 12 digits, then in 40% of cases a mark
  // followed by 0 to 6 digits, then in 15% an exponent up to 5000.
  const int digits = random_.Between(1, 12);
  for (int i = 0; i < digits; ++i) text += char('0' + random_.Below(10));
  if (random_.Chance(40)) {
    text += random_.Chance(90) ? mark_ : other;
    const int fraction = random_.Between(0, 6);
    for (int i = 0; i < fraction; ++i) text += char('0' + random_.Below(10));
  }
  if (random_.Chance(15)) {
    text += random_.Chance(50) ? 'E' : 'e';
    if (random_.Chance(40)) text += '-';
    text += std::to_string(random_.Between(0, 5000));
  }
  if (random_.Chance(5)) text += char('a' + random_.Below(26));
  return text;
}

// Clipboard contents as bytes: mostly short, some long; numbers, letters,
// accented and non-BMP characters, control characters and bytes that are not
// UTF-8 at all, which the clipboard turns into replacement characters.
std::string Generator::ClipboardBytes() {
  std::size_t length;
  // The length is drawn before the 40% Number case, so both paths consume the same draws up to
  // that point.
  const int size = Pick(random_, {{70, 0}, {22, 1}, {8, 2}});
  if (size == 0) {
    length = random_.Below(21);
  } else if (size == 1) {
    length = 20 + random_.Below(200);
  } else {
    length = 200 + random_.Below(5000);
  }
  if (random_.Chance(40)) return Number();
  std::string bytes;
  // Multi-byte pieces can overshoot: with a length of 3 and 2 bytes already written, a four-byte
  // character gives 6. A length of 0 gives no bytes.
  while (bytes.size() < length) {
    switch (Pick(random_, {{40, 0}, {10, 1}, {10, 2}, {8, 3}, {8, 4}, {4, 5}})) {
      case 0:
        bytes += kPlain[random_.Below(sizeof kPlain - 1)];
        break;
      case 1:
        bytes += char('a' + random_.Below(26));
        break;
      case 2:
        bytes += Utf8(kAccented[random_.Below(std::size(kAccented))]);
        break;
      case 3: {
        static const char kControl[] = {'\0', '\t', '\n', '\r', '\x1b', '\x7f', '\x01', '\b'};
        bytes += kControl[random_.Below(sizeof kControl)];
        break;
      }
      case 4:
        // A single byte from 0x80 to 0xFF, which is never valid UTF-8 on its own.
        bytes += char(0x80 + random_.Below(0x80));
        break;
      default:
        // One of the 64 code points from U+1F600 onward, four bytes each in UTF-8.
        bytes += Utf8(U'\U0001F600' + char32_t(random_.Below(64)));
    }
  }
  return bytes;
}

}  // namespace monkey
