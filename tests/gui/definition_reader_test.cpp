// Reading window definitions: what a good one builds, and that every unknown
// or malformed name is refused with its line instead of being skipped.

#include <QtTest>

#include "platform/gui/button.h"
#include "platform/gui/definition_reader.h"
#include "platform/gui/edit.h"
#include "platform/gui/form.h"
#include "platform/gui/label.h"
#include "platform/gui/shape.h"

namespace gui = bilan::gui;

namespace {

const char kWindow[] =
    "[window]\n"
    "Caption = \"Essai \\\"un\\\" \\\\ deux\"\n"
    "Left = 10\n"
    "Top = 20\n"
    "ClientWidth = 300\n"
    "ClientHeight = 200\n"
    "Color = clYellow\n"
    "PixelsPerInch = 96\n"
    "TextHeight = 13\n";

// Appended straight after kWindow, so it also tests a blank line and a # comment line between
// sections. The header "[ TShape \t Bar ]" has spaces and a tab inside the brackets, which the
// reader must trim for the name Bar to be found. Field is created before Go but has TabOrder 1
// against Go's 0, and the label's Caption keeps a trailing space.
const char kControls[] =
    "\n"
    "# two drawn elements, then a field and a button\n"
    "[TLabel Caption1]\n"
    "Left = 5\n"
    "Top = 6\n"
    "Caption = \"Champ à renseigner \"\n"
    "Font.Name = \"DejaVu Sans\"\n"
    "Font.Height = -11\n"
    "Font.Color = clRed\n"
    "Font.Charset = ANSI_CHARSET\n"
    "\n"
    "[ TShape \t Bar ]\n"
    "Left = 1\n"
    "Top = 2\n"
    "Width = 30\n"
    "Height = 4\n"
    "Brush.Color = clBlack\n"
    "\n"
    "[TEdit Field]\n"
    "Left = 40\n"
    "Top = 50\n"
    "Width = 98\n"
    "Height = 44\n"
    "Anchors = (akLeft, akTop, akRight, akBottom)\n"
    "BiDiMode = bdRightToLeftNoAlign\n"
    "Color = clAqua\n"
    "MaxLength = 10\n"
    "TabOrder = 1\n"
    "Text = \"0,0\"\n"
    "\n"
    "[TButton Go]\n"
    "Left = 150\n"
    "Top = 50\n"
    "Width = 73\n"
    "Height = 49\n"
    "Caption = \"=\"\n"
    "TabOrder = 0\n"
    "OnClick = GoClick\n";

// Answers every picture name with an empty QByteArray. No good definition here names a picture,
// and with this source the "missing picture" row expects the refusal "no picture none.jpg".
gui::PictureSource NoPictures() {
  return [](const std::string&) { return QByteArray(); };
}

}  // namespace

// Each *_data slot fills the table for the slot of the same name, which QtTest then runs once per
// row.
class DefinitionReaderTest : public QObject {
  Q_OBJECT

 private slots:
  void buildsTheWindowAndItsControlsInOrder();
  void bindsClicksByHandlerName();
  void refusesWhatItDoesNotKnow_data();
  void refusesWhatItDoesNotKnow();
};

void DefinitionReaderTest::buildsTheWindowAndItsControlsInOrder() {
  gui::TForm form;
  // GoClick maps to an empty function because the definition's OnClick = GoClick must resolve, or
  // the read fails as in the "unknown handler" row. This test never clicks.
  gui::ReadDefinitionText(form, std::string(kWindow) + kControls, {{"GoClick", {}}}, NoPictures());
  QCOMPARE(form.Caption(), QStringLiteral("Essai \"un\" \\ deux"));
  QCOMPARE(form.size(), QSize(300, 200));
  QCOMPARE(form.pos(), QPoint(10, 20));
  QVERIFY(form.Color() == gui::TColor::Fixed(qRgb(255, 255, 0)));

  std::vector<std::string> names;
  for (const auto* control : form.Controls()) names.push_back(control->Name());
  // Controls are listed in the order of their sections in the text, not in tab order.
  QCOMPARE(names, (std::vector<std::string>{"Caption1", "Bar", "Field", "Go"}));

  auto* label = dynamic_cast<gui::TLabel*>(form.FindControl("Caption1"));
  QVERIFY(label != nullptr);
  // The trailing space inside the quotes is kept, and the à in the text must be read as U+00E0.
  QCOMPARE(label->Caption(), QStringLiteral("Champ \u00e0 renseigner "));
  // ANSI_CHARSET is a name the reader maps to gui::kAnsiCharset. Font.Color clRed must give
  // qRgb(255, 0, 0).
  QCOMPARE(label->Font().Charset, gui::kAnsiCharset);
  QVERIFY(label->Font().Color == gui::TColor::Fixed(qRgb(255, 0, 0)));
  QCOMPARE(label->BoundsRect().topLeft(), QPoint(5, 6));

  auto* shape = dynamic_cast<gui::TShape*>(form.FindControl("Bar"));
  QVERIFY(shape != nullptr);
  // QRect takes x, y, width, height here, so this matches Left 1, Top 2, Width 30, Height 4.
  QCOMPARE(shape->BoundsRect(), QRect(1, 2, 30, 4));

  auto* field = dynamic_cast<gui::TEdit*>(form.FindControl("Field"));
  QVERIFY(field != nullptr);
  QCOMPARE(field->Text(), std::string("0,0"));
  QCOMPARE(field->MaxLength(), 10);
  QCOMPARE(field->TabOrder(), 1);
  QCOMPARE(field->BiDiMode(), gui::ReadingMode::RightToLeftNoAlign);
  // The four names in the parenthesised list are OR-ed into one bit set.
  QCOMPARE(field->GetAnchors(), unsigned(gui::akLeft | gui::akTop | gui::akRight | gui::akBottom));
  QCOMPARE(field->geometry().topLeft(), QPoint(40, 50));

  // The tab order, not the creation order, ranks the focusable controls.
  const auto ring = form.TabOrderedControls();
  // Only Field and Go enter the ring: the label and the shape are left out.
  QCOMPARE(ring.size(), size_t(2));
  QCOMPARE(ring[0]->Name(), std::string("Go"));
  QCOMPARE(ring[1]->Name(), std::string("Field"));
}

void DefinitionReaderTest::bindsClicksByHandlerName() {
  gui::TForm form;
  std::vector<gui::TControl*> senders;
  int other_calls = 0;
  // OtherClick is in the table but no definition names it, so it must never run. This shows that
  // only the handler named by OnClick is bound.
  const gui::HandlerTable handlers{
      {"GoClick", [&](gui::TControl* sender) { senders.push_back(sender); }},
      {"OtherClick", [&](gui::TControl*) { ++other_calls; }},
  };
  gui::ReadDefinitionText(form, std::string(kWindow) + kControls, handlers, NoPictures());
  auto* button = dynamic_cast<gui::TButton*>(form.FindControl("Go"));
  QVERIFY(button != nullptr);
  form.show();
  // The form must be exposed before the synthetic click, or the click may not reach the button.
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QTest::mouseClick(button, Qt::LeftButton);
  // The handler receives the clicked control itself as sender, exactly once.
  QCOMPARE(senders, std::vector<gui::TControl*>{button});
  QCOMPARE(other_calls, 0);
}

void DefinitionReaderTest::refusesWhatItDoesNotKnow_data() {
  // line is the 1-based line that the error must report, and message is a substring of what(). The
  // two-line window prefix puts the first added line at 3, so a property under a new header is at
  // 4.
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("line");
  QTest::addColumn<QString>("message");
  const QString window = QStringLiteral("[window]\nClientWidth = 100\n");
  QTest::newRow("unknown class") << window + "[TSlider S1]\n" << 3 << "unknown class TSlider";
  QTest::newRow("unknown property") << window + "[TShape S1]\nBrush.Colour = clBlack\n"
                                    << 4 << "unknown property Brush.Colour";
  QTest::newRow("unknown window property") << window + "Opacity = 3\n" << 3 << "unknown property";
  QTest::newRow("unknown handler") << window + "[TButton B1]\nOnClick = NobodyClick\n"
                                   << 4 << "unknown handler NobodyClick";
  QTest::newRow("unknown colour") << window + "[TShape S1]\nBrush.Color = clPurple\n"
                                  << 4 << "unknown colour clPurple";
  QTest::newRow("unknown anchor") << window + "[TEdit E1]\nAnchors = (akLeft, akMiddle)\n"
                                  << 4 << "unknown anchor akMiddle";
  QTest::newRow("unknown reading direction") << window + "[TEdit E1]\nBiDiMode = bdUpsideDown\n"
                                             << 4 << "unknown reading direction";
  QTest::newRow("unknown font style") << window + "[TLabel L1]\nFont.Style = (fsItalic)\n"
                                      << 4 << "unsupported font style";
  QTest::newRow("integer expected") << window + "[TShape S1]\nLeft = \"ten\"\n"
                                    << 4 << "expected an integer";
  QTest::newRow("string expected") << window + "[TLabel L1]\nCaption = Hello\n"
                                   << 4 << "expected a string";
  QTest::newRow("same name twice") << window + "[TShape S1]\n[TLabel S1]\n"
                                   << 4 << "second control named S1";
  QTest::newRow("missing picture") << window + "[TImage I1]\nPicture = \"none.jpg\"\n"
                                   << 4 << "no picture none.jpg";
  QTest::newRow("resizable frame") << window + "BorderStyle = bsSizeable\n"
                                   << 3 << "unsupported value";
  QTest::newRow("no window section") << "[TShape S1]\n" << 1 << "[window] must come first";
  QTest::newRow("second window section") << window + "[window]\n" << 3 << "second [window]";
  QTest::newRow("unclosed string") << window + "[TLabel L1]\nCaption = \"open\n"
                                   << 4 << "malformed string";
  QTest::newRow("unknown escape") << window + "[TLabel L1]\nCaption = \"a\\n\"\n"
                                  << 4 << "unknown escape";
  QTest::newRow("line without equals") << window + "Caption \"x\"\n"
                                       << 3 << "expected Name = value";
  QTest::newRow("section without a name") << window + "[TShape]\n" << 3 << "[Class Name]";
  QTest::newRow("trailing garbage after a number") << window + "ClientHeight = 12px\n"
                                                   << 3 << "bad value";
  // The message quotes the empty item as '', both for a doubled comma and for blank parentheses.
  QTest::newRow("empty list item") << window + "[TEdit E1]\nAnchors = (akLeft,,akTop)\n"
                                   << 4 << "bad list item: ''";
  QTest::newRow("blank list") << window + "[TEdit E1]\nAnchors = ( )\n" << 4 << "bad list item: ''";
  QTest::newRow("unclosed list") << window + "[TEdit E1]\nAnchors = (akLeft\n"
                                 << 4 << "unclosed list";
  QTest::newRow("three words in a header") << window + "[TShape S1 S2]\n" << 3 << "[Class Name]";
  QTest::newRow("unclosed header") << window + "[TShape S1\n" << 3 << "unclosed section header";
  QTest::newRow("property before any section") << "Left = 1\n[window]\n"
                                               << 1 << "property outside a section";
  // The last line has no newline yet is still read, numbered 4, and checked.
  QTest::newRow("last line without a newline")
      << window + "[TShape S1]\nLeft = x1" << 4 << "expected an integer";
}

void DefinitionReaderTest::refusesWhatItDoesNotKnow() {
  QFETCH(QString, text);
  QFETCH(int, line);
  QFETCH(QString, message);
  gui::TForm form;
  try {
    // An empty handler table, so any OnClick in a row is unknown.
    gui::ReadDefinitionText(form, text.toStdString(), {}, NoPictures());
    // Reached only if the read returned without throwing.
    QFAIL("the definition was accepted");
  } catch (const gui::DefinitionError& error) {
    QCOMPARE(error.Line(), line);
    // what() is printed on failure, so a wrong message shows in full.
    QVERIFY2(QString::fromUtf8(error.what()).contains(message), error.what());
  }
}

QTEST_MAIN(DefinitionReaderTest)
#include "definition_reader_test.moc"
