// Compares two screenshots of the main window's inside, pixel for pixel, except
// in the rectangles named on the command line (in the stored layout; they are
// scaled as the window scales its edges, by M / 13, and grown by a few pixels,
// since fields take their height from their font).
//
// With --locate the screenshots are of a whole screen (a compositor's): the
// inside is found in each by the upper strip's top bar, the one 729-pixel black
// bar at (64, 128) of the stored layout, and the inside is cut out from there.
//
//   window_compare [--locate] REFERENCE CANDIDATE M [LEFT,TOP,WIDTH,HEIGHT...]
//
// Prints the differing pixel count and the first difference; exit status 0
// when the two insides match, 1 when they differ, 2 on bad input.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <cstdio>
#include <optional>
#include <vector>

#include "window_probe.h"

using window_probe::ScaledRect;

namespace {

constexpr QRect kInside(0, 0, 914, 449);
constexpr QRect kTopBar(64, 128, 729, 16);

// The inside's top-left corner: the left end of the first row holding a run
// of exactly the bar's width of black pixels, less the bar's own place.
std::optional<QPoint> LocateInside(const QImage& screen, int m) {
  const QRect bar = ScaledRect(kTopBar, m);
  for (int y = 0; y < screen.height(); ++y) {
    int run = 0;
    for (int x = 0; x <= screen.width(); ++x) {
      const bool black = x < screen.width() && (screen.pixel(x, y) & 0xFFFFFFu) == 0;
      if (black) {
        ++run;
        continue;
      }
      if (run == bar.width()) return QPoint(x - run - bar.left(), y - bar.top());
      run = 0;
    }
  }
  return std::nullopt;
}

std::optional<QImage> Inside(const char* file, int m, bool locate) {
  QImage image(QString::fromLocal8Bit(file));
  if (image.isNull()) {
    std::fprintf(stderr, "window_compare: cannot read %s\n", file);
    return std::nullopt;
  }
  image = image.convertToFormat(QImage::Format_RGB32);
  const QSize size = ScaledRect(kInside, m).size();
  QPoint origin(0, 0);
  if (locate) {
    const auto found = LocateInside(image, m);
    if (!found) {
      std::fprintf(stderr, "window_compare: no window inside found in %s\n", file);
      return std::nullopt;
    }
    origin = *found;
  }
  if (!image.rect().contains(QRect(origin, size))) {
    std::fprintf(stderr, "window_compare: %s is %dx%d, the inside %dx%d at %d,%d does not fit\n",
                 file, image.width(), image.height(), size.width(), size.height(), origin.x(),
                 origin.y());
    return std::nullopt;
  }
  std::printf("%s: inside %dx%d at %d,%d\n", file, size.width(), size.height(), origin.x(),
              origin.y());
  return image.copy(QRect(origin, size));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<const char*> args(argv + 1, argv + argc);
  const bool locate = !args.empty() && QByteArray(args.front()) == "--locate";
  if (locate) args.erase(args.begin());
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: window_compare [--locate] REFERENCE CANDIDATE M [L,T,W,H...]\n");
    return 2;
  }
  bool ok = false;
  const int m = QByteArray(args[2]).toInt(&ok);
  if (!ok || m < 1) return 2;
  std::vector<QRect> excluded;
  for (std::size_t i = 3; i < args.size(); ++i) {
    const QStringList parts = QString::fromLatin1(args[i]).split(QLatin1Char(','));
    if (parts.size() != 4) return 2;
    const QRect stored(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
    const int grow = 2 + m / 4;
    excluded.push_back(ScaledRect(stored, m).adjusted(-grow, -grow, grow, grow));
  }

  const auto reference = Inside(args[0], m, locate);
  const auto candidate = Inside(args[1], m, locate);
  if (!reference || !candidate) return 2;

  long differing = 0;
  QString first;
  for (int y = 0; y < reference->height(); ++y) {
    for (int x = 0; x < reference->width(); ++x) {
      bool skip = false;
      for (const QRect& r : excluded) skip = skip || r.contains(x, y);
      if (skip) continue;
      const QRgb want = reference->pixel(x, y) | 0xFF000000u;
      const QRgb got = candidate->pixel(x, y) | 0xFF000000u;
      if (want == got) continue;
      if (differing++ == 0) {
        first = QStringLiteral("%1,%2: %3, reference %4")
                    .arg(x)
                    .arg(y)
                    .arg(QColor(got).name(), QColor(want).name());
      }
    }
  }
  if (differing == 0) {
    std::printf("same pixels outside %zu excluded rectangles\n", excluded.size());
    return 0;
  }
  std::printf("%ld pixels differ; first at %s\n", differing, qPrintable(first));
  return 1;
}
