// Measures a button's focused look on two screenshots of the window's inside,
// one with the button unfocused and one with it focused:
//
//   focus_frame_check frame UNFOCUSED FOCUSED LEFT,TOP,WIDTH,HEIGHT
//
// For each side of the button (its rectangle in the screenshots) the lines
// parallel to that side, from the edge four pixels inward, are measured along
// the side less two pixels at each end: on each line, the least contrast of
// a pixel of the focused shot with the same pixel unfocused (the change) and
// with the window colour (the most frequent colour of the unfocused shot).
// A side passes when one whole line changes by at least 3:1 and stands at
// least 3:1 from the window. Prints one row per side; exit status 1 when a
// side fails.
//
//   focus_frame_check same A B LEFT,TOP,WIDTH,HEIGHT
//
// Whether the rectangle, grown by three pixels on every side, is the same in
// both shots, pixel for pixel: exit status 0 when it is, 1 when not.
// Exit status 2 on bad input.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/gui/colors.h"

namespace {

constexpr double kLeast = 3.0;
constexpr int kDepth = 4;  // lines measured inward from each edge
constexpr int kEnds = 2;   // pixels left out at each end of a side

std::optional<QImage> Load(const char* file) {
  QImage image(QString::fromLocal8Bit(file));
  if (image.isNull()) {
    std::fprintf(stderr, "focus_frame_check: cannot read %s\n", file);
    return std::nullopt;
  }
  return image.convertToFormat(QImage::Format_RGB32);
}

std::optional<QRect> ParseRect(const char* text) {
  const QStringList parts = QString::fromLatin1(text).split(',');
  if (parts.size() != 4) return std::nullopt;
  int v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[i] = parts[i].toInt(&ok);
    if (!ok) return std::nullopt;
  }
  return QRect(v[0], v[1], v[2], v[3]);
}

QColor MostFrequent(const QImage& image) {
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  QRgb best = 0;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) most = it.value(), best = it.key();
  return QColor(best);
}

struct Line {
  double change = 0;       // least contrast with the unfocused pixel
  double from_window = 0;  // least contrast with the window colour
  double Worst() const { return std::min(change, from_window); }
};

Line MeasureLine(const QImage& before, const QImage& after, const QColor& window, QPoint start,
                 QPoint step, int length) {
  Line line{21, 21};
  QPoint p = start;
  for (int i = 0; i < length; ++i, p += step) {
    const QColor now(after.pixel(p));
    line.change = std::min(line.change, bilan::gui::ContrastRatio(now, QColor(before.pixel(p))));
    line.from_window = std::min(line.from_window, bilan::gui::ContrastRatio(now, window));
  }
  return line;
}

int Frame(const QImage& before, const QImage& after, const QRect& button) {
  const QColor window = MostFrequent(before);
  struct Side {
    const char* name;
    QPoint start;   // the side's first measured pixel on the edge
    QPoint step;    // along the side
    QPoint inward;  // one line further in
    int length;
  };
  const int w = button.width() - 2 * kEnds, h = button.height() - 2 * kEnds;
  const Side sides[] = {
      {"top", button.topLeft() + QPoint(kEnds, 0), {1, 0}, {0, 1}, w},
      {"bottom", button.bottomLeft() + QPoint(kEnds, 0), {1, 0}, {0, -1}, w},
      {"left", button.topLeft() + QPoint(0, kEnds), {0, 1}, {1, 0}, h},
      {"right", button.topRight() + QPoint(0, kEnds), {0, 1}, {-1, 0}, h},
  };
  int failed = 0;
  for (const Side& side : sides) {
    Line best;
    int best_depth = 0;
    for (int d = 0; d < kDepth; ++d) {
      const Line line =
          MeasureLine(before, after, window, side.start + side.inward * d, side.step, side.length);
      if (line.Worst() > best.Worst()) best = line, best_depth = d;
    }
    const bool ok = best.change >= kLeast && best.from_window >= kLeast;
    if (!ok) ++failed;
    std::printf("%-6s line %d: change %.2f:1, from window %s %.2f:1 %s\n", side.name, best_depth,
                best.change, qPrintable(window.name()), best.from_window, ok ? "ok" : "FAIL");
  }
  return failed == 0 ? 0 : 1;
}

int Same(const QImage& a, const QImage& b, const QRect& button) {
  const QRect area = button.adjusted(-3, -3, 3, 3) & a.rect() & b.rect();
  int differing = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) ++differing;
  std::printf("%d of %d pixels differ\n", differing, area.width() * area.height());
  return differing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 || (std::strcmp(argv[1], "frame") != 0 && std::strcmp(argv[1], "same") != 0)) {
    std::fprintf(stderr, "usage: focus_frame_check frame|same SHOT1 SHOT2 LEFT,TOP,WIDTH,HEIGHT\n");
    return 2;
  }
  const auto first = Load(argv[2]);
  const auto second = Load(argv[3]);
  const auto button = ParseRect(argv[4]);
  if (!first || !second || !button) return 2;
  if (first->size() != second->size() || !first->rect().contains(*button)) {
    std::fprintf(stderr, "focus_frame_check: shots of %dx%d and %dx%d, button %d,%d %dx%d\n",
                 first->width(), first->height(), second->width(), second->height(), button->x(),
                 button->y(), button->width(), button->height());
    return 2;
  }
  return std::strcmp(argv[1], "frame") == 0 ? Frame(*first, *second, *button)
                                            : Same(*first, *second, *button);
}
