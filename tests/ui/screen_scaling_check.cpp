// Checks a screenshot of the real main window, taken from outside the program
// on a real X server, against the layout that resolution scaling gives for the
// resolution R the desktop announces: the inside's place and size, the bars,
// a divider, the two input fields, and the pictures at natural size.
//
// M is measured here as the program measures it (the base face at -11 x R / 96
// pixels, on the same server), but every expected figure is worked out anew
// from the stored layout, not taken from the program.
//
// Usage: screen_scaling_check R SCREENSHOT LEFT TOP WIDTH HEIGHT
// (the inside's screen position and size as the X server reports them).
// Prints the figures; exits with status 1 after listing every mismatch.

#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/gui/embedded_faces.h"
#include "window_probe.h"

namespace {

constexpr int kDesignResolution = 96;
constexpr int kReferenceHeight = 13;
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kYellow = 0xFFFFFF00u;

int failures = 0;

void Fail(const QString& what) {
  std::printf("FAIL: %s\n", qPrintable(what));
  ++failures;
}

int Round(double x) { return static_cast<int>(std::lround(x)); }

struct Scaling {
  int r;
  int m;
  int Edge(int v) const { return window_probe::ScaledEdge(v, m); }
  QRect Rect(int left, int top, int width, int height) const {
    return window_probe::ScaledRect(QRect(left, top, width, height), m);
  }
  // A font of `pixels` em pixels: to points at R, times M / D, back to pixels.
  int FontPixels(int pixels) const {
    if (m == kReferenceHeight) return pixels;
    const int points = Round(Round(pixels * 72.0 / r) * double(m) / kReferenceHeight);
    return Round(points * double(r) / 72.0);
  }
};

QFont Face(int pixels) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(pixels);
  return font;
}

QString Str(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

int CountBlack(const QImage& shot, const QRect& area) {
  return window_probe::CountColor(shot, area & shot.rect(), kBlack);
}

// A solid black bar exactly on `bar`: every pixel black, none in the column on
// either side, and the rows above and below hold at most the 1-pixel
// dividers that cross them.
void CheckBar(const QImage& shot, const char* name, const QRect& bar) {
  std::printf("%s: %s\n", name, qPrintable(Str(bar)));
  const int inside = CountBlack(shot, bar);
  if (inside != bar.width() * bar.height())
    Fail(QStringLiteral("%1: %2 of %3 pixels black")
             .arg(name)
             .arg(inside)
             .arg(bar.width() * bar.height()));
  const QRect left(bar.left() - 1, bar.top(), 1, bar.height());
  const QRect right(bar.right() + 1, bar.top(), 1, bar.height());
  if (CountBlack(shot, left) + CountBlack(shot, right) != 0)
    Fail(QStringLiteral("%1: black beside the bar").arg(name));
  const QRect above(bar.left(), bar.top() - 1, bar.width(), 1);
  const QRect below(bar.left(), bar.bottom() + 1, bar.width(), 1);
  if (CountBlack(shot, above) > 8 || CountBlack(shot, below) > 8)
    Fail(QStringLiteral("%1: the bar goes on above or below (%2 and %3 black pixels)")
             .arg(name)
             .arg(CountBlack(shot, above))
             .arg(CountBlack(shot, below)));
}

// A picture one picture pixel per screen pixel: `area` (window coordinates)
// shows the picture's pixels with its top-left corner at `corner`.
void CheckPicture(const QImage& shot, const char* name, const char* file, QPoint corner,
                  QRect area) {
  const QImage picture = window_probe::Picture(file);
  if (picture.isNull()) return Fail(QStringLiteral("%1: picture %2 not found").arg(name, file));
  area &= QRect(corner, picture.size());
  std::printf("%s: picture %dx%d at %d,%d, compared over %s\n", name, picture.width(),
              picture.height(), corner.x(), corner.y(), qPrintable(Str(area)));
  const QString mismatch = window_probe::FirstMismatch(
      shot, area, [&](int x, int y) { return picture.pixel(x - corner.x(), y - corner.y()); });
  if (!mismatch.isEmpty()) Fail(QStringLiteral("%1 not at natural size: %2").arg(name, mismatch));
}

// An input field: its yellow inside lies within the expected rectangle and
// reaches to within its frame (3 pixels) of each edge.
void CheckField(const QImage& shot, const char* name, const QRect& field) {
  std::printf("%s: %s\n", name, qPrintable(Str(field)));
  const QRect search = field.adjusted(-6, -6, 6, 6) & shot.rect();
  QRect yellow;
  for (int y = search.top(); y <= search.bottom(); ++y) {
    for (int x = search.left(); x <= search.right(); ++x) {
      if ((shot.pixel(x, y) | 0xFF000000u) == kYellow) yellow |= QRect(x, y, 1, 1);
    }
  }
  if (yellow.isEmpty() || !field.contains(yellow) || yellow.left() - field.left() > 3 ||
      yellow.top() - field.top() > 3 || field.right() - yellow.right() > 3 ||
      field.bottom() - yellow.bottom() > 3)
    Fail(QStringLiteral("%1: yellow inside at %2, field expected at %3")
             .arg(name, Str(yellow), Str(field)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: screen_scaling_check R SCREENSHOT LEFT TOP WIDTH HEIGHT\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  // The program's font database: its embedded caption face beside the system's.
  bilan::gui::RegisterEmbeddedFaces();

  const int r = std::stoi(argv[1]);
  const QImage shot = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
  const QRect inside(std::stoi(argv[3]), std::stoi(argv[4]), std::stoi(argv[5]),
                     std::stoi(argv[6]));
  if (shot.isNull()) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 2;
  }

  const int base_pixels = r == kDesignResolution ? 11 : Round(11.0 * r / kDesignResolution);
  const Scaling s{r, QFontMetrics(Face(base_pixels)).height()};
  std::printf("R %d, base font -%d, M %d\n", r, base_pixels, s.m);

  // The inside: the stored corner, never scaled; the stored size, scaled.
  const QSize size(s.Edge(914), s.Edge(449));
  std::printf("inside: %d,%d %dx%d (expected 244,172 %dx%d)\n", inside.left(), inside.top(),
              inside.width(), inside.height(), size.width(), size.height());
  if (inside.topLeft() != QPoint(244, 172)) Fail(QStringLiteral("the window moved"));
  if (inside.size() != size) Fail(QStringLiteral("inside size"));
  if (!shot.rect().contains(inside)) {
    Fail(QStringLiteral("the inside is not wholly on the screen"));
    return 1;
  }
  const QImage window = shot.copy(inside);

  CheckBar(window, "Shape4", s.Rect(64, 128, 729, 16));
  CheckBar(window, "Shape9", s.Rect(64, 168, 729, 9));
  CheckBar(window, "Shape8", s.Rect(64, 264, 729, 16));
  const QRect divider = s.Rect(576, 128, 1, 49);  // Shape1, between the bars
  std::printf("Shape1: %s\n", qPrintable(Str(divider)));
  if (CountBlack(window, divider) != divider.width() * divider.height())
    Fail(QStringLiteral("Shape1 is not a black line at %1").arg(Str(divider)));

  // Image3 from the corner, up to Image1 and Image4 that lie over it;
  // Image1 up to the inside's last column; Image4 clipped to its box.
  const QRect image1 = s.Rect(856, 0, 57, 89);
  const QRect image4 = s.Rect(128, 80, 601, 33);
  CheckPicture(window, "Image3", "top_band.jpg", QPoint(0, 0),
               QRect(0, 0, image1.left(), image4.top()));
  CheckPicture(window, "Image1", "tank.jpg", image1.topLeft(), image1 & window.rect());
  CheckPicture(window, "Image4", "title_banner.jpg", image4.topLeft(), image4);

  // The input fields: scaled edges, height from the scaled font.
  const int field_pixels = s.FontPixels(32);
  const int field_height = QFontMetrics(Face(field_pixels)).height() + 8;
  std::printf("field font -%d, field height %d\n", field_pixels, field_height);
  QRect edit1 = s.Rect(104, 200, 98, 44);
  QRect edit2 = s.Rect(336, 200, 121, 44);
  edit1.setHeight(field_height);
  edit2.setHeight(field_height);
  CheckField(window, "Edit1", edit1);
  CheckField(window, "Edit2", edit2);

  std::printf("%s\n", failures == 0 ? "PASS" : "FAILED");
  return failures == 0 ? 0 : 1;
}
