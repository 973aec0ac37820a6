// The main window on a Wayland compositor (weston, headless, started by the
// script beside this file) whose output has the scale OUTPUT_SCALE: the window
// keeps its stored layout in the compositor's logical pixels, Qt draws it at
// the output's scale (text and lines at full sharpness), and the pictures keep
// one picture pixel per output pixel.

#include <QScreen>
#include <QtTest>

#include "platform/gui/screen.h"
#include "ui/form1.h"
#include "window_probe.h"

using namespace window_probe;

class Form1WaylandTest : public QObject {
  Q_OBJECT

 private slots:
  void laysOutOnceAndDrawsPicturesAtNaturalSize();
};

void Form1WaylandTest::laysOutOnceAndDrawsPicturesAtNaturalSize() {
  QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
  const int scale = qEnvironmentVariableIntValue("OUTPUT_SCALE");
  QVERIFY2(scale >= 1, "OUTPUT_SCALE names the compositor's output scale");
  // Logical pixels: 96 per inch whatever the output's scale.
  QCOMPARE(bilan::gui::ScreenPixelsPerInch(), 96);

  TForm1 form;
  Form1 = &form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QCOMPARE(form.devicePixelRatio(), qreal(scale));
  QCOMPARE(form.size(), QSize(914, 449));
  QCOMPARE(form.Shape4->BoundsRect(), QRect(64, 128, 729, 16));
  qInfo("output scale %d: inside %dx%d logical, %dx%d output pixels", scale, form.width(),
        form.height(), form.width() * scale, form.height() * scale);

  // What the window draws into its buffer, in output pixels.
  const QImage drawn = Render(form);
  QCOMPARE(drawn.size(), QSize(914, 449) * scale);
  const QRect bar(QPoint(64, 128) * scale, QSize(729, 16) * scale);
  QCOMPARE(CountColor(drawn, bar, qRgb(0, 0, 0)), bar.width() * bar.height());

  // Image3 from the corner up to Image4 and Image1 that lie over it, Image1
  // at its corner: each picture pixel is one output pixel.
  const QImage top = Picture("top_band.jpg");
  const QImage tank = Picture("tank.jpg");
  QVERIFY(!top.isNull() && !tank.isNull());
  const QRect top_shown = QRect(QPoint(0, 0), top.size()) & QRect(0, 0, 856 * scale, 80 * scale);
  QString mismatch = FirstMismatch(drawn, top_shown, [&](int x, int y) { return top.pixel(x, y); });
  QVERIFY2(mismatch.isEmpty(), qPrintable("Image3 " + mismatch));
  const QPoint corner(856 * scale, 0);
  const QRect tank_shown =
      QRect(corner, tank.size()) & QRect(corner, QSize(57, 89) * scale) & drawn.rect();
  mismatch = FirstMismatch(
      drawn, tank_shown, [&](int x, int y) { return tank.pixel(x - corner.x(), y - corner.y()); });
  QVERIFY2(mismatch.isEmpty(), qPrintable("Image1 " + mismatch));
  Form1 = nullptr;
}

// The program's own arrangement with Qt, set before the application exists.
int main(int argc, char** argv) {
  bilan::gui::UseOwnResolutionScaling();
  QApplication app(argc, argv);
  Form1WaylandTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "form1_wayland_test.moc"
