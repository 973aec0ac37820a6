#include "platform/gui/image.h"

#include <QPainter>
#include <algorithm>

namespace bilan::gui {

namespace {
// Qt copies a large picture with helper threads from its own pool, which then
// stay for the rest of the run; bands of at most this many pixels are copied
// on the GUI thread alone, with the same result.
constexpr int kPixelsPerBand = 32 * 1024;
}  // namespace

void TImage::SetPicture(std::unique_ptr<TJPEGImage> picture) {
  picture_ = std::move(picture);
  Invalidate();
}

void TImage::Paint(QPainter& painter) {
  if (!picture_) return;
  const QRect bounds = BoundsRect();
  const QImage& image = picture_->Image();
  const QRect shown = QRect(QPoint(0, 0), bounds.size()) & image.rect();
  if (shown.isEmpty()) return;
  const int rows = std::max(1, kPixelsPerBand / shown.width());
  for (int top = shown.top(); top <= shown.bottom(); top += rows) {
    const QRect band(shown.left(), top, shown.width(), std::min(rows, shown.bottom() + 1 - top));
    painter.drawImage(bounds.topLeft() + band.topLeft(), image, band);
  }
}

}  // namespace bilan::gui
