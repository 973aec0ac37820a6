// Reads what sway says of the window and what grim took of its output, for
// sway_window.sh:
//
//   sway_window_check place TREE APP_ID
//     prints "X Y WIDTH HEIGHT", the logical rectangle of the inside of the
//     window whose app_id is APP_ID, from `swaymsg -t get_tree` (the view's
//     rect plus its window_rect, which leaves out sway's borders).
//
//   sway_window_check pictures SHOT SCALE X Y
//     compares the four pictures of the window with their JPEGs in a
//     screenshot of the whole output, at SCALE output pixels per logical
//     pixel, the inside's corner at logical (X, Y), which must fall on a whole
//     output pixel: each picture one picture pixel per output pixel, from its
//     control's corner, where it is not covered by a later control. Prints the
//     differing pixels per picture; exit status 1 when any differ.
//
// Exit status 2 on bad input.

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "window_probe.h"

namespace {

// The view with this app_id anywhere in the tree, floating or tiled.
std::optional<QJsonObject> FindView(const QJsonObject& node, const QString& app_id) {
  if (node.value("app_id").toString() == app_id) return node;
  for (const char* children : {"nodes", "floating_nodes"}) {
    for (const QJsonValue& child : node.value(children).toArray()) {
      if (auto found = FindView(child.toObject(), app_id)) return found;
    }
  }
  return std::nullopt;
}

int Place(const char* tree_file, const char* app_id) {
  QFile file(QString::fromLocal8Bit(tree_file));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "sway_window_check: cannot read %s\n", tree_file);
    return 2;
  }
  const auto view = FindView(QJsonDocument::fromJson(file.readAll()).object(), app_id);
  if (!view) {
    std::fprintf(stderr, "sway_window_check: no view with app_id %s\n", app_id);
    return 1;
  }
  const QJsonObject rect = view->value("rect").toObject();
  const QJsonObject inside = view->value("window_rect").toObject();
  std::printf("%d %d %d %d\n", rect.value("x").toInt() + inside.value("x").toInt(),
              rect.value("y").toInt() + inside.value("y").toInt(), inside.value("width").toInt(),
              inside.value("height").toInt());
  return 0;
}

// A stored rectangle in output pixels: `inner` keeps the pixels wholly inside
// it, otherwise every pixel it touches.
QRect Scaled(const QRect& r, double scale, bool inner) {
  const double l = r.left() * scale, t = r.top() * scale;
  const double ri = (r.left() + r.width()) * scale, b = (r.top() + r.height()) * scale;
  if (inner) {
    const int x0 = int(std::ceil(l)), y0 = int(std::ceil(t));
    return QRect(x0, y0, int(std::floor(ri)) - x0, int(std::floor(b)) - y0);
  }
  const int x0 = int(std::floor(l)), y0 = int(std::floor(t));
  return QRect(x0, y0, int(std::ceil(ri)) - x0, int(std::ceil(b)) - y0);
}

struct Shown {
  const char* control;
  const char* file;
  QRect bounds;                 // the control in the stored layout
  std::vector<QRect> covering;  // later controls over it, stored layout
};

int Pictures(const char* shot_file, double scale, int x, int y) {
  QImage shot(QString::fromLocal8Bit(shot_file));
  if (shot.isNull()) {
    std::fprintf(stderr, "sway_window_check: cannot read %s\n", shot_file);
    return 2;
  }
  shot = shot.convertToFormat(QImage::Format_RGB32);
  const double ox = x * scale, oy = y * scale;
  if (ox != std::floor(ox) || oy != std::floor(oy)) {
    std::fprintf(stderr, "sway_window_check: corner %d,%d falls on %.2f,%.2f\n", x, y, ox, oy);
    return 2;
  }
  const QPoint origin{int(ox), int(oy)};
  const QRect inside = Scaled(QRect(0, 0, 914, 449), scale, true);
  const QRect image4(128, 80, 601, 33), image1(856, 0, 57, 89), button2(832, 368, 73, 49);
  const Shown shown[] = {
      {"Image3", "top_band.jpg", QRect(0, 0, 921, 89), {image4, image1}},
      {"Image2", "bottom_band.jpg", QRect(8, 376, 905, 73), {button2}},
      {"Image4", "title_banner.jpg", image4, {}},
      {"Image1", "tank.jpg", image1, {}},
  };
  int differing_total = 0;
  for (const Shown& s : shown) {
    const QImage picture = window_probe::Picture(s.file);
    if (picture.isNull()) {
      std::fprintf(stderr, "sway_window_check: no picture %s\n", s.file);
      return 2;
    }
    const QRect control = Scaled(s.bounds, scale, true);
    const QRect area = QRect(control.topLeft(), picture.size()) & control & inside;
    std::vector<QRect> covered;
    for (const QRect& c : s.covering)
      covered.push_back(Scaled(c, scale, false).adjusted(-1, -1, 1, 1));
    int compared = 0, differing = 0;
    QString first;
    for (int py = area.top(); py <= area.bottom(); ++py) {
      for (int px = area.left(); px <= area.right(); ++px) {
        bool hidden = false;
        for (const QRect& c : covered) hidden = hidden || c.contains(px, py);
        if (hidden) continue;
        ++compared;
        const QPoint at = origin + QPoint(px, py);
        const QRgb got = shot.valid(at) ? shot.pixel(at) | 0xFF000000u : 0;
        const QRgb want = picture.pixel(px - control.left(), py - control.top()) | 0xFF000000u;
        if (got == want) continue;
        if (differing++ == 0)
          first = QStringLiteral(", first at %1,%2: %3, picture %4")
                      .arg(px)
                      .arg(py)
                      .arg(QColor(got).name(), QColor(want).name());
      }
    }
    differing_total += differing;
    std::printf("%s (%s): %d of %d pixels differ%s\n", s.control, s.file, differing, compared,
                qPrintable(first));
  }
  return differing_total == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "place") == 0) return Place(argv[2], argv[3]);
  if (argc == 6 && std::strcmp(argv[1], "pictures") == 0) {
    char* end = nullptr;
    const double scale = std::strtod(argv[3], &end);
    if (*end == '\0' && scale > 0)
      return Pictures(argv[2], scale, std::atoi(argv[4]), std::atoi(argv[5]));
  }
  std::fprintf(stderr,
               "usage: sway_window_check place TREE APP_ID\n"
               "       sway_window_check pictures SHOT SCALE X Y\n");
  return 2;
}
