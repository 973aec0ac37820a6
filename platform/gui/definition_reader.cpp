/*
 * Builds a form's window and controls from a parsed definition. ReadDefinition first applies the
 * [window] section to the form. Then, in file order, it creates one control per section by its
 * class and applies each property. The helpers at the top check a value's kind and map names to
 * colours, character sets, anchors and reading directions; on any other value they throw
 * DefinitionError at that value's line. Click handlers come from a table keyed by the names used
 * in OnClick, and pictures come from a PictureSource, which ReadDefinitionFile supplies by reading
 * files beside the definition.
 */
#include "platform/gui/definition_reader.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <optional>
#include <utility>

#include "platform/gui/edit.h"
#include "platform/gui/form.h"
#include "platform/gui/image.h"
#include "platform/gui/label.h"
#include "platform/gui/shape.h"

namespace bilan::gui {

namespace {

using Kind = DefinitionValue::Kind;

// Every typed reader goes through here, so a value of the wrong kind is reported as, say,
// "expected an integer" at the line the value stood on.
const DefinitionValue& Expect(const DefinitionValue& value, Kind kind, const char* what) {
  if (value.kind != kind) throw DefinitionError(value.line, std::string("expected ") + what);
  return value;
}

int Integer(const DefinitionValue& value) {
  return static_cast<int>(Expect(value, Kind::Integer, "an integer").integer);
}

QString String(const DefinitionValue& value) {
  return QString::fromStdString(Expect(value, Kind::String, "a string").text);
}

const std::string& Identifier(const DefinitionValue& value) {
  return Expect(value, Kind::Identifier, "an identifier").text;
}

// Only the identifiers true and false: a quoted "true" already fails in Identifier, as a string is
// not an identifier.
bool Boolean(const DefinitionValue& value) {
  const std::string& name = Identifier(value);
  if (name == "true") return true;
  if (name == "false") return false;
  throw DefinitionError(value.line, "expected true or false, not " + name);
}

// Only the nine names of ColorByName are known; a system colour is kept unresolved and is resolved
// when it is painted.
TColor Color(const DefinitionValue& value) {
  const std::string& name = Identifier(value);
  if (auto color = ColorByName(name)) return *color;
  throw DefinitionError(value.line, "unknown colour " + name);
}

// The one accepted value of a setting that this layer supports in one way only.
void Require(const DefinitionValue& value, const std::string& only) {
  if (Identifier(value) != only) {
    throw DefinitionError(value.line, "unsupported value " + value.text + ", only " + only);
  }
}

// An integer is taken as the character set's number as it stands; any other value must be one of
// the three identifiers below.
int Charset(const DefinitionValue& value) {
  if (value.kind == Kind::Integer) return Integer(value);
  static const std::array<std::pair<const char*, int>, 3> names{{
      {"ANSI_CHARSET", kAnsiCharset},
      {"DEFAULT_CHARSET", kDefaultCharset},
      {"ARABIC_CHARSET", kArabicCharset},
  }};
  for (const auto& [name, charset] : names) {
    if (Identifier(value) == name) return charset;
  }
  throw DefinitionError(value.line, "unknown character set " + value.text);
}

// Applies a Font.* property to `font`; false when `name` is not one.
bool ApplyFontProperty(TFont& font, const std::string& name, const DefinitionValue& value) {
  // Only the given copy changes; each section reader hands the finished font to its control once,
  // after its loop.
  if (name == "Font.Name") {
    font.Name = String(value).toStdString();
  } else if (name == "Font.Height") {
    font.Height = Integer(value);
  } else if (name == "Font.Color") {
    font.Color = Color(value);
  } else if (name == "Font.Charset") {
    font.Charset = Charset(value);
  } else if (name == "Font.Style") {
    // The style list replaces the style rather than adding to it. Bold is cleared and then set by
    // any fsBold, so "()" gives a regular font and a repeated fsBold is harmless.
    Expect(value, Kind::List, "a list of styles");
    font.Bold = false;
    for (const std::string& style : value.items) {
      if (style != "fsBold") throw DefinitionError(value.line, "unsupported font style " + style);
      font.Bold = true;
    }
  } else {
    return false;
  }
  return true;
}

// Left, Top, Width and Height; false for any other name.
bool ApplyBoundsProperty(TControl& control, const std::string& name, const DefinitionValue& value) {
  // Starts from the control's current rectangle and changes one value. moveLeft keeps the width
  // and setWidth keeps the left edge, so Left = 8 and Width = 75 give x 8 and width 75 in either
  // order.
  QRect bounds = control.BoundsRect();
  if (name == "Left") {
    bounds.moveLeft(Integer(value));
  } else if (name == "Top") {
    bounds.moveTop(Integer(value));
  } else if (name == "Width") {
    bounds.setWidth(Integer(value));
  } else if (name == "Height") {
    bounds.setHeight(Integer(value));
  } else {
    return false;
  }
  control.SetBounds(bounds);
  return true;
}

Anchors AnchorSet(const DefinitionValue& value) {
  Expect(value, Kind::List, "a list of anchors");
  static const std::array<std::pair<const char*, Anchor>, 4> names{
      {{"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}}};
  // Flags are or-ed, so an empty list gives no anchors and a repeated anchor changes nothing.
  Anchors anchors = 0;
  for (const std::string& item : value.items) {
    bool known = false;
    for (const auto& [name, anchor] : names) {
      if (item == name) {
        anchors |= anchor;
        known = true;
      }
    }
    if (!known) throw DefinitionError(value.line, "unknown anchor " + item);
  }
  return anchors;
}

ReadingMode BiDiMode(const DefinitionValue& value) {
  static const std::array<std::pair<const char*, ReadingMode>, 4> names{{
      {"bdLeftToRight", ReadingMode::LeftToRight},
      {"bdRightToLeft", ReadingMode::RightToLeft},
      {"bdRightToLeftNoAlign", ReadingMode::RightToLeftNoAlign},
      {"bdRightToLeftReadingOnly", ReadingMode::RightToLeftReadingOnly},
  }};
  for (const auto& [name, mode] : names) {
    if (Identifier(value) == name) return mode;
  }
  throw DefinitionError(value.line, "unknown reading direction " + value.text);
}

// The window section has no name (its header is just [window]), so its properties are reported as
// belonging to "the window"; a control's properties are reported under its class.
[[noreturn]] void UnknownProperty(const DefinitionSection& section, const DefinitionProperty& p) {
  const std::string owner = section.name.empty() ? "the window" : section.class_name;
  throw DefinitionError(p.value.line, "unknown property " + p.name + " of " + owner);
}

void ReadWindow(TForm& form, const DefinitionSection& section) {
  // Size, position and font start from the form's current values and gather the section's
  // settings, later lines overriding earlier ones. They are applied together after the loop, so
  // the form gets its font, client size and position once each.
  QSize client(form.ClientWidth(), form.ClientHeight());
  QPoint position = form.pos();
  TFont font = form.Font();
  for (const DefinitionProperty& p : section.properties) {
    const DefinitionValue& v = p.value;
    // Font.* is tried first, so those names never reach the branches below or UnknownProperty.
    if (ApplyFontProperty(font, p.name, v)) continue;
    if (p.name == "Caption") {
      form.SetCaption(String(v));
    } else if (p.name == "ClientWidth") {
      client.setWidth(Integer(v));
    } else if (p.name == "ClientHeight") {
      client.setHeight(Integer(v));
    } else if (p.name == "Left") {
      position.setX(Integer(v));
    } else if (p.name == "Top") {
      position.setY(Integer(v));
    } else if (p.name == "Color") {
      form.SetColor(Color(v));
    } else if (p.name == "PixelsPerInch") {
      form.SetPixelsPerInch(Integer(v));
    } else if (p.name == "TextHeight") {
      form.SetTextHeight(Integer(v));
    } else if (p.name == "Position") {
      Require(v, "poDesigned");  // the stored position, never centred
    } else if (p.name == "BorderStyle") {
      Require(v, "bsSingle");  // the form's frame is always fixed
    } else if (p.name == "BorderIcons") {
      // The comparison is of the whole vector, so both buttons must be listed, in exactly this
      // order.
      Expect(v, Kind::List, "a list of title-bar buttons");
      if (v.items != std::vector<std::string>{"biSystemMenu", "biMinimize"}) {
        throw DefinitionError(v.line, "unsupported title-bar buttons");
      }
    } else if (p.name == "BiDiMode") {
      Require(v, "bdLeftToRight");
    } else if (p.name == "ParentBiDiMode" || p.name == "Visible") {
      if (Boolean(v)) throw DefinitionError(v.line, p.name + " must be false");
    } else if (p.name == "Ctl3D") {
      if (!Boolean(v)) throw DefinitionError(v.line, "Ctl3D must be true");
    } else {
      UnknownProperty(section, p);
    }
  }
  form.SetFont(font);
  form.SetClientSize(client.width(), client.height());
  form.SetPosition(position.x(), position.y());
}

void ReadLabel(TForm& form, const DefinitionSection& section) {
  // AddControl takes ownership of the new label; the cast back is to the class just created.
  auto& label = static_cast<TLabel&>(form.AddControl(std::make_unique<TLabel>(form)));
  label.SetName(section.name);
  TFont font = label.Font();
  std::optional<QString> caption;
  for (const DefinitionProperty& p : section.properties) {
    if (ApplyBoundsProperty(label, p.name, p.value) || ApplyFontProperty(font, p.name, p.value)) {
      continue;
    }
    if (p.name == "Caption") {
      caption = String(p.value);
    } else if (p.name == "ParentFont") {
      // Copies the form's font as it is now, already set by ReadWindow. ParentFont = true discards
      // any Font.* lines above it, while Font.* lines below still change the copy; false leaves
      // the font alone.
      if (Boolean(p.value)) font = form.Font();
    } else if (p.name == "Color") {
      label.SetColor(Color(p.value));
    } else {
      UnknownProperty(section, p);
    }
  }
  // The font first: the label then measures its caption once, in its own
  // font, and no face is loaded only to measure a caption it never shows.
  label.SetFont(font);
  if (caption) label.SetCaption(*caption);
}

void ReadShape(TForm& form, const DefinitionSection& section) {
  auto& shape = static_cast<TShape&>(form.AddControl(std::make_unique<TShape>(form)));
  shape.SetName(section.name);
  for (const DefinitionProperty& p : section.properties) {
    if (ApplyBoundsProperty(shape, p.name, p.value)) continue;
    if (p.name == "Brush.Color") {
      shape.SetBrushColor(Color(p.value));
    } else {
      UnknownProperty(section, p);
    }
  }
}

void ReadImage(TForm& form, const DefinitionSection& section, const PictureSource& pictures) {
  auto& image = static_cast<TImage&>(form.AddControl(std::make_unique<TImage>(form)));
  image.SetName(section.name);
  for (const DefinitionProperty& p : section.properties) {
    if (ApplyBoundsProperty(image, p.name, p.value)) continue;
    if (p.name == "Picture") {
      const std::string name = String(p.value).toStdString();
      // A null PictureSource, or one that returns no bytes, makes the picture missing, and the
      // error is reported at the Picture line.
      QByteArray file = pictures ? pictures(name) : QByteArray();
      if (file.isEmpty()) throw DefinitionError(p.value.line, "no picture " + name);
      image.SetPicture(std::make_unique<TJPEGImage>(std::move(file)));
    } else {
      UnknownProperty(section, p);
    }
  }
}

void ReadEdit(TForm& form, const DefinitionSection& section) {
  auto* edit = new TEdit(form);  // owned by the form as its child widget
  edit->SetName(section.name);
  edit->setObjectName(QString::fromStdString(section.name));
  TFont font = edit->Font();
  // Like the label's caption, the text waits for the loop's end, so it is set once, in the final
  // font.
  std::optional<std::string> text;
  for (const DefinitionProperty& p : section.properties) {
    const DefinitionValue& v = p.value;
    if (ApplyBoundsProperty(*edit, p.name, v) || ApplyFontProperty(font, p.name, v)) continue;
    if (p.name == "Text") {
      text = String(v).toStdString();
    } else if (p.name == "MaxLength") {
      edit->SetMaxLength(Integer(v));
    } else if (p.name == "TabOrder") {
      edit->SetTabOrder(Integer(v));
    } else if (p.name == "Color") {
      edit->SetColor(Color(v));
    } else if (p.name == "BiDiMode") {
      edit->SetBiDiMode(BiDiMode(v));
    } else if (p.name == "Anchors") {
      edit->SetAnchors(AnchorSet(v));
    } else if (p.name == "ParentFont") {
      if (Boolean(v)) font = form.Font();
    } else if (p.name == "ParentBiDiMode") {
      if (Boolean(v)) throw DefinitionError(v.line, "ParentBiDiMode must be false");
    } else {
      UnknownProperty(section, p);
    }
  }
  // The font first: the field then lays out its text once, in its own font.
  edit->SetFont(font);
  if (text) edit->SetText(*text);
}

void ReadButton(TForm& form, const DefinitionSection& section, const HandlerTable& handlers) {
  // TButton's constructor makes the button the form's child and adds it to the form's controls
  // through AddControl.
  auto* button = new TButton(form);  // owned by the form as its child widget
  button->SetName(section.name);
  button->setObjectName(QString::fromStdString(section.name));
  TFont font = button->Font();
  for (const DefinitionProperty& p : section.properties) {
    const DefinitionValue& v = p.value;
    if (ApplyBoundsProperty(*button, p.name, v) || ApplyFontProperty(font, p.name, v)) continue;
    if (p.name == "Caption") {
      button->SetCaption(String(v));
    } else if (p.name == "TabOrder") {
      button->SetTabOrder(Integer(v));
    } else if (p.name == "ParentFont") {
      if (Boolean(v)) font = form.Font();
    } else if (p.name == "OnClick") {
      // The handler is looked up by the identifier and copied into the button, and a name missing
      // from the table is an error at that line. A button without OnClick keeps an empty handler,
      // and Click then does nothing.
      const auto handler = handlers.find(Identifier(v));
      if (handler == handlers.end()) throw DefinitionError(v.line, "unknown handler " + v.text);
      button->SetOnClick(handler->second);
    } else {
      UnknownProperty(section, p);
    }
  }
  // Set once after the loop; SetFont also works out the caption colour again from the final font
  // colour.
  button->SetFont(font);
}

}  // namespace

void ReadDefinition(TForm& form, const Definition& definition, const HandlerTable& handlers,
                    const PictureSource& pictures) {
  // The window goes first, so the form's font is final before any ParentFont line copies it.
  ReadWindow(form, definition.window);
  for (const DefinitionSection& section : definition.controls) {
    // Control names must differ: a section whose name is already on the form is refused at its
    // header line, before anything is created for it.
    if (form.FindControl(section.name) != nullptr) {
      throw DefinitionError(section.line, "second control named " + section.name);
    }
    if (section.class_name == "TLabel") {
      ReadLabel(form, section);
    } else if (section.class_name == "TShape") {
      ReadShape(form, section);
    } else if (section.class_name == "TImage") {
      ReadImage(form, section, pictures);
    } else if (section.class_name == "TEdit") {
      ReadEdit(form, section);
    } else if (section.class_name == "TButton") {
      ReadButton(form, section, handlers);
    } else {
      throw DefinitionError(section.line, "unknown class " + section.class_name);
    }
  }
  // Loaded runs only after every section has been read. An error anywhere leaves Loaded uncalled,
  // and the controls created so far stay on the form.
  form.Loaded();
}

void ReadDefinitionText(TForm& form, const std::string& text, const HandlerTable& handlers,
                        const PictureSource& pictures) {
  // All parse errors come out before the form or any control is touched.
  ReadDefinition(form, ParseDefinition(text), handlers, pictures);
}

void ReadDefinitionFile(TForm& form, const QString& path, const HandlerTable& handlers) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw DefinitionError(0, "cannot open " + path.toStdString());
  }
  const QString folder = QFileInfo(path).path();
  // Picture names are resolved against the definition's folder. A picture that cannot be opened
  // yields no bytes, which ReadImage reports as a missing picture.
  const PictureSource pictures = [folder](const std::string& name) {
    QFile picture(folder + '/' + QString::fromStdString(name));
    return picture.open(QIODevice::ReadOnly) ? picture.readAll() : QByteArray();
  };
  ReadDefinitionText(form, file.readAll().toStdString(), handlers, pictures);
}

}  // namespace bilan::gui
