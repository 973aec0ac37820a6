/*
 * Turns the text of a window definition into a Definition: one [window] section, then one section
 * per control, each keeping its Name = value properties in file order. ParseDefinition walks the
 * text line by line and counts lines, so every DefinitionError names its line. ParseHeader reads
 * the section headers. ParseValue reads the four kinds of value: a string, a list of identifiers,
 * an identifier and an integer. Only the syntax is checked here; which classes and properties mean
 * anything is decided when the Definition is read.
 */
#include "platform/gui/definition_parser.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace bilan::gui {

DefinitionError::DefinitionError(int line, const std::string& what)
    : std::logic_error("window definition, line " + std::to_string(line) + ": " + what),
      line_(line) {}

namespace {

// The text is read through views of it, without streams: the definition is
// read at every start-up, before the window's first frame.
constexpr std::string_view kBlanks = " \t\r";
// What a stream's word extraction treats as white space.
constexpr std::string_view kSpaces = " \t\n\v\f\r";

bool IsIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// The dot makes dotted property names such as Font.Name and Brush.Color identifiers;
// IsIdentifierStart keeps a dot from coming first.
bool IsIdentifierChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// Strips only spaces, tabs and carriage returns, so lines ending in \r\n read like lines ending in
// \n; an all-blank line gives an empty view.
std::string_view Trim(std::string_view s) {
  const auto begin = s.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) return {};
  const auto end = s.find_last_not_of(kBlanks);
  return s.substr(begin, end - begin + 1);
}

// Calls `piece` for each piece of `s` between separators: none for an empty
// `s`, and none after a final separator.
template <class Piece>
void Split(std::string_view s, char separator, Piece piece) {
  // Empty pieces between two separators are still passed, so the line count stays right: "a\n\nb"
  // gives "a", "", "b". A final separator adds nothing: "a," gives "a" alone.
  while (!s.empty()) {
    const auto end = s.find(separator);
    piece(s.substr(0, end));
    s = end == std::string_view::npos ? std::string_view() : s.substr(end + 1);
  }
}

bool IsIdentifier(std::string_view s) {
  if (s.empty() || !IsIdentifierStart(s[0])) return false;
  for (char c : s) {
    if (!IsIdentifierChar(c)) return false;
  }
  return true;
}

std::string ParseString(std::string_view s, int line) {
  std::string result;
  size_t i = 1;
  for (; i < s.size() && s[i] != '"'; ++i) {
    if (s[i] == '\\') {
      if (++i == s.size() || (s[i] != '"' && s[i] != '\\')) {
        throw DefinitionError(line, "unknown escape in string");
      }
    }
    result += s[i];
  }
  if (i != s.size() - 1) throw DefinitionError(line, "malformed string: " + std::string(s));
  return result;
}

DefinitionValue ParseValue(std::string_view s, int line) {
  DefinitionValue value;
  value.line = line;
  if (s.empty()) throw DefinitionError(line, "missing value");
  if (s[0] == '"') {
    value.kind = DefinitionValue::Kind::String;
    value.text = ParseString(s, line);
  } else if (s[0] == '(') {
    // "()" gives no items and a final comma adds none, but an empty item, as in "(a,,b)", is
    // refused.
    if (s.back() != ')') throw DefinitionError(line, "unclosed list: " + std::string(s));
    value.kind = DefinitionValue::Kind::List;
    Split(s.substr(1, s.size() - 2), ',', [&](std::string_view piece) {
      const std::string_view item = Trim(piece);
      if (!IsIdentifier(item)) {
        throw DefinitionError(line, "bad list item: '" + std::string(item) + "'");
      }
      value.items.emplace_back(item);
    });
  } else if (IsIdentifierStart(s[0])) {
    if (!IsIdentifier(s)) throw DefinitionError(line, "bad identifier: " + std::string(s));
    value.kind = DefinitionValue::Kind::Identifier;
    value.text = s;
  } else {
    // Anything else must be a whole integer. std::stoll takes a sign, but the value is bad if
    // stoll leaves any character unread or the number is out of range (the caught exception).
    const std::string number(s);
    size_t used = 0;
    try {
      value.integer = std::stoll(number, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != number.size()) throw DefinitionError(line, "bad value: " + number);
    value.kind = DefinitionValue::Kind::Integer;
  }
  return value;
}

DefinitionSection ParseHeader(std::string_view s, int line, bool& is_window) {
  // Words are split on any white space, so "[ window ]" is the window header and "[TLabel Label1]"
  // gives class TLabel and name Label1; the window section keeps both empty.
  if (s.back() != ']') throw DefinitionError(line, "unclosed section header");
  std::string_view inside = s.substr(1, s.size() - 2);
  std::vector<std::string_view> parts;
  for (auto begin = inside.find_first_not_of(kSpaces); begin != std::string_view::npos;
       begin = inside.find_first_not_of(kSpaces)) {
    inside.remove_prefix(begin);
    const auto end = std::min(inside.find_first_of(kSpaces), inside.size());
    parts.push_back(inside.substr(0, end));
    inside.remove_prefix(end);
  }
  DefinitionSection section;
  section.line = line;
  is_window = parts.size() == 1 && parts[0] == "window";
  if (is_window) return section;
  if (parts.size() != 2 || !IsIdentifier(parts[0]) || !IsIdentifier(parts[1])) {
    throw DefinitionError(line, "a section is [window] or [Class Name]");
  }
  section.class_name = parts[0];
  section.name = parts[1];
  return section;
}

}  // namespace

Definition ParseDefinition(const std::string& text) {
  Definition definition;
  // Set again after every push_back, so a reallocation of controls never leaves it pointing at old
  // storage.
  DefinitionSection* current = nullptr;
  bool window_seen = false;
  int line = 0;
  Split(text, '\n', [&](std::string_view raw) {
    ++line;
    const std::string_view s = Trim(raw);
    if (s.empty() || s[0] == '#') return;
    if (s[0] == '[') {
      bool is_window = false;
      DefinitionSection section = ParseHeader(s, line, is_window);
      if (is_window) {
        if (window_seen) throw DefinitionError(line, "second [window] section");
        if (!definition.controls.empty()) throw DefinitionError(line, "[window] must come first");
        window_seen = true;
        definition.window = std::move(section);
        current = &definition.window;
      } else {
        if (!window_seen) throw DefinitionError(line, "[window] must come first");
        definition.controls.push_back(std::move(section));
        current = &definition.controls.back();
      }
      return;
    }
    // The first '=' splits the name from the value, so a string value may itself contain '='. A
    // line without '=' gets that error even outside any section.
    const auto equals = s.find('=');
    if (equals == std::string_view::npos) throw DefinitionError(line, "expected Name = value");
    if (current == nullptr) throw DefinitionError(line, "property outside a section");
    DefinitionProperty property;
    property.name = Trim(s.substr(0, equals));
    if (!IsIdentifier(property.name)) {
      throw DefinitionError(line, "bad property name: '" + property.name + "'");
    }
    property.value = ParseValue(Trim(s.substr(equals + 1)), line);
    current->properties.push_back(std::move(property));
  });
  if (!window_seen) throw DefinitionError(1, "no [window] section");
  return definition;
}

}  // namespace bilan::gui
