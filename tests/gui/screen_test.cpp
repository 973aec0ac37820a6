// The screen's resolution as an X desktop announces it (the Xft.dpi resource),
// and pictures on a window drawn at a device pixel ratio of 2 (a Wayland
// output with a scale of 2; here Qt's offscreen platform scaled by
// QT_SCALE_FACTOR=2, set by the test's environment).

#include <QFile>
#include <QtTest>

#include "platform/gui/form.h"
#include "platform/gui/image.h"
#include "platform/gui/screen.h"

namespace gui = bilan::gui;

class ScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void xftDpiOfResources_data();
  void xftDpiOfResources();
  void pictureKeepsOnePicturePixelPerDevicePixel();
};

void ScreenTest::xftDpiOfResources_data() {
  QTest::addColumn<QString>("resources");
  QTest::addColumn<int>("dpi");  // 0: none
  QTest::newRow("GNOME at 125 %") << "Xft.antialias:\t1\nXft.dpi:\t120\nXft.hinting:\t1\n" << 120;
  QTest::newRow("150 %, last line without end") << "Xcursor.size:\t24\nXft.dpi:\t144" << 144;
  QTest::newRow("blanks and carriage return") << "Xft.dpi:   96  \r\n" << 96;
  QTest::newRow("fraction rounds") << "Xft.dpi: 110.6\n" << 111;
  QTest::newRow("last entry wins") << "Xft.dpi: 120\nXft.dpi: 144\n" << 144;
  QTest::newRow("none") << "Xft.antialias:\t1\nXcursor.theme:\tAdwaita\n" << 0;
  QTest::newRow("empty database") << "" << 0;
  QTest::newRow("another resource's dpi") << "Foo.Xft.dpi: 120\n*dpi: 120\n" << 0;
  QTest::newRow("not a number") << "Xft.dpi: grand\n" << 0;
  QTest::newRow("trailing letters") << "Xft.dpi: 120px\n" << 0;
  QTest::newRow("zero") << "Xft.dpi: 0\n" << 0;
  QTest::newRow("negative") << "Xft.dpi: -96\n" << 0;
  QTest::newRow("empty value") << "Xft.dpi:\n" << 0;
}

void ScreenTest::xftDpiOfResources() {
  QFETCH(QString, resources);
  QFETCH(int, dpi);
  const std::string text = resources.toStdString();
  const std::optional<int> found = gui::XftDpiOf(text);
  QCOMPARE(found.value_or(0), dpi);
}

void ScreenTest::pictureKeepsOnePicturePixelPerDevicePixel() {
  QFile file(QStringLiteral(BILAN_PICTURES_DIR "/tank.jpg"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray jpeg = file.readAll();
  const QImage picture = gui::TJPEGImage::Decode(jpeg).convertToFormat(QImage::Format_RGB32);

  gui::TForm form;
  form.SetColor(gui::TColor::Fixed(qRgb(0, 128, 0)));
  form.SetClientSize(100, 80);
  auto& image = static_cast<gui::TImage&>(form.AddControl(std::make_unique<gui::TImage>(form)));
  image.SetBounds(QRect(5, 3, 90, 70));
  image.SetPicture(std::make_unique<gui::TJPEGImage>(jpeg));

  const QPixmap grabbed = form.grab();
  QCOMPARE(grabbed.devicePixelRatio(), 2.0);
  const QImage device = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(device.size(), QSize(200, 160));
  // The box starts at device pixel (10, 6) and is 180 x 140 device pixels;
  // the picture's 57 x 90 pixels show there one for one, not enlarged.
  const QRect shown(QPoint(10, 6), picture.size());
  for (int y = shown.top(); y <= shown.bottom(); ++y) {
    for (int x = shown.left(); x <= shown.right(); ++x) {
      const QRgb want = picture.pixel(x - 10, y - 6);
      if (device.pixel(x, y) != want)
        QFAIL(qPrintable(QStringLiteral("%1,%2: got %3, want %4")
                             .arg(x)
                             .arg(y)
                             .arg(QColor(device.pixel(x, y)).name(), QColor(want).name())));
    }
  }
  // Beside and below the picture, inside its box: the window colour.
  QCOMPARE(device.pixel(10 + picture.width(), 20), qRgb(0, 128, 0));
  QCOMPARE(device.pixel(20, 6 + picture.height()), qRgb(0, 128, 0));
}

QTEST_MAIN(ScreenTest)
#include "screen_test.moc"
