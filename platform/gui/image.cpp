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

// One picture pixel per screen pixel. Where the window is drawn at a device
// pixel ratio (a Wayland output with a scale of 2), the picture takes 1/ratio
// of its pixel size in window coordinates rather than being enlarged.
void TImage::Paint(QPainter& painter) {
  if (!picture_) return;
  const QRect bounds = BoundsRect();
  const QImage& image = picture_->Image();
  const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1.0;
  // The part of the picture that the box can show, in picture pixels.
  const QRect shown = QRect(QPoint(0, 0), (QSizeF(bounds.size()) * ratio).toSize()) & image.rect();
  if (shown.isEmpty()) return;
  const int rows = std::max(1, kPixelsPerBand / shown.width());
  for (int top = shown.top(); top <= shown.bottom(); top += rows) {
    const QRect band(shown.left(), top, shown.width(), std::min(rows, shown.bottom() + 1 - top));
    if (ratio == 1.0) {
      painter.drawImage(bounds.topLeft() + band.topLeft(), image, band);
    } else {
      const QRectF target(QPointF(bounds.topLeft()) + QPointF(band.topLeft()) / ratio,
                          QSizeF(band.size()) / ratio);
      painter.drawImage(target, image, band);
    }
  }
}

}  // namespace bilan::gui
