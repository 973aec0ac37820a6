// Every text of the main window stands out from what lies behind it by at least
// 3:1, measured on the rendered window, under Qt's default palette and under
// dark colour schemes (Fusion with a dark palette), the window following each.
//
// The focused button's frame is measured in the same palettes.
//
// For each caption, note, field and button the test takes the most frequent
// colour of its inside as the background and the pixel that differs most from
// it as the text, skipping the black lines of the caption strips. The two red
// asterisks are fixed colours of the definition, not the scheme's, and are not
// measured.

#include <QApplication>
#include <QHash>
#include <QStyleFactory>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gui/colors.h"
#include "ui/form1.h"
#include "window_probe.h"

namespace gui = bilan::gui;

namespace {

struct Measure {
  QColor background;
  QColor text;
  double contrast = 1;
};

Measure MeasureText(const QImage& shot, const QRect& area, const std::vector<QRect>& skipped) {
  const auto skip = [&](int x, int y) {
    for (const QRect& r : skipped)
      if (r.contains(x, y)) return true;
    return false;
  };
  QHash<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (!skip(x, y)) ++counts[shot.pixel(x, y) | 0xFF000000u];
  Measure m;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      m.background = QColor(it.key());
    }
  }
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    const double c = gui::ContrastRatio(QColor(it.key()), m.background);
    if (c > m.contrast) {
      m.contrast = c;
      m.text = QColor(it.key());
    }
  }
  return m;
}

// A dark scheme as Fusion shows it: light text on dark windows, fields and
// buttons, a blue selection.
QPalette DarkPalette(QColor window, QColor base, QColor button, QColor highlight,
                     QColor highlighted_text) {
  const QColor white(255, 255, 255);
  QPalette p(white, button, button.lighter(150), button.darker(150), button.darker(120), white,
             white, base, window);
  p.setColor(QPalette::Midlight, button.lighter(125));
  p.setColor(QPalette::ButtonText, white);
  p.setColor(QPalette::Highlight, highlight);
  p.setColor(QPalette::HighlightedText, highlighted_text);
  p.setColor(QPalette::Shadow, QColor(0, 0, 0));
  return p;
}

}  // namespace

class Form1ContrastTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    default_palette_ = QApplication::palette();
    form_ = std::make_unique<TForm1>();
    // Text in every field, the input fields included.
    form_->Edit1->SetText("1234,5");
    form_->Edit2->SetText("250,5");
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  void cleanupTestCase() { QApplication::setPalette(default_palette_); }

  void everyTextStandsOut_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("Qt's default palette") << default_palette_;
    // Selected text black, as in the dark palette usually given to Fusion.
    QTest::newRow("dark, black selected text")
        << DarkPalette(QColor(53, 53, 53), QColor(25, 25, 25), QColor(53, 53, 53),
                       QColor(42, 130, 218), QColor(0, 0, 0));
    // Selected text near white on a deep blue, as in darker schemes.
    QTest::newRow("darker, light selected text")
        << DarkPalette(QColor(48, 47, 46), QColor(61, 61, 61), QColor(66, 66, 69),
                       QColor(18, 96, 138), QColor(249, 249, 249));
  }

  void everyTextStandsOut() {
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    QApplication::processEvents();
    // The focused field's text is selected at the first activation; selected
    // text is drawn in the scheme's own selection colours, not the field's.
    for (TEdit* edit :
         {form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4, form_->Edit5, form_->Edit6})
      edit->deselect();
    // Nor is the caret measured: it is drawn by inverting what lies beneath.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    QVERIFY(QApplication::focusWidget() == nullptr);
    const QImage shot = window_probe::Render(*form_);
    const QColor window = palette.color(QPalette::Active, QPalette::Highlight);

    std::vector<QRect> lines;
    for (TShape* shape : {form_->Shape1, form_->Shape2, form_->Shape3, form_->Shape4, form_->Shape5,
                          form_->Shape6, form_->Shape7, form_->Shape8, form_->Shape9,
                          form_->Shape10, form_->Shape11, form_->Shape12})
      lines.push_back(shape->BoundsRect());

    QStringList report, failures;
    const auto check = [&](const QString& name, const QRect& area, std::optional<QColor> behind) {
      const Measure m = MeasureText(shot, area, lines);
      report << QStringLiteral("%1 %2 on %3 %4:1")
                    .arg(name, m.text.name(), m.background.name())
                    .arg(m.contrast, 0, 'f', 2);
      if (behind && m.background.rgb() != behind->rgb())
        failures << name + ": background " + m.background.name() + ", expected " + behind->name();
      if (m.contrast < gui::kLeastTextContrast) failures << name + QStringLiteral(": too faint");
    };
    for (TLabel* label : {form_->Label1, form_->Label2, form_->Label3, form_->Label4, form_->Label5,
                          form_->Label6, form_->Label7, form_->Label8})
      check(label->Caption(), label->BoundsRect(), window);
    for (TEdit* edit :
         {form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4, form_->Edit5, form_->Edit6})
      check(edit->objectName(), edit->geometry().adjusted(3, 3, -3, -3), edit->Color().Resolve());
    for (TButton* button : {form_->Button1, form_->Button2})
      check(button->objectName(), button->geometry().adjusted(4, 4, -4, -4), std::nullopt);
    qInfo("%s", qPrintable(report.join(QStringLiteral("; "))));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
  }

  // The focused button's frame: on the outermost line of every side (less two
  // pixels at each end), each pixel changes by at least 3:1 from the button's
  // look without the focus and stands at least 3:1 from the window colour.
  void focusedButtonFrameStandsOut_data() { everyTextStandsOut_data(); }
  void focusedButtonFrameStandsOut() {
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    form_->FocusControl(*form_->Edit1);
    QApplication::processEvents();
    const QImage unfocused = window_probe::Render(*form_);
    const QColor window = palette.color(QPalette::Active, QPalette::Highlight);
    QStringList report, failures;
    for (TButton* button : {form_->Button1, form_->Button2}) {
      form_->FocusControl(*button);
      QApplication::processEvents();
      const QImage focused = window_probe::Render(*form_);
      const QRect r = button->geometry();
      struct Side {
        const char* name;
        QPoint from, step;
        int length;
      };
      const Side sides[] = {{"top", r.topLeft() + QPoint(2, 0), {1, 0}, r.width() - 4},
                            {"bottom", r.bottomLeft() + QPoint(2, 0), {1, 0}, r.width() - 4},
                            {"left", r.topLeft() + QPoint(0, 2), {0, 1}, r.height() - 4},
                            {"right", r.topRight() + QPoint(0, 2), {0, 1}, r.height() - 4}};
      for (const Side& side : sides) {
        double change = 21, from_window = 21;
        for (int i = 0; i < side.length; ++i) {
          const QPoint p = side.from + side.step * i;
          const QColor now(focused.pixel(p));
          change = std::min(change, gui::ContrastRatio(now, QColor(unfocused.pixel(p))));
          from_window = std::min(from_window, gui::ContrastRatio(now, window));
        }
        const QString where = button->objectName() + ' ' + side.name;
        report << QStringLiteral("%1 %2:1/%3:1")
                      .arg(where)
                      .arg(change, 0, 'f', 2)
                      .arg(from_window, 0, 'f', 2);
        if (change < gui::kLeastTextContrast || from_window < gui::kLeastTextContrast)
          failures << where;
      }
    }
    form_->FocusControl(*form_->Edit1);
    qInfo("%s", qPrintable(report.join(QStringLiteral("; "))));
    QVERIFY2(failures.isEmpty(), qPrintable("faint frame: " + failures.join(QStringLiteral(", "))));
  }

 private:
  QPalette default_palette_;
  std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(Form1ContrastTest)
#include "form1_contrast_test.moc"
