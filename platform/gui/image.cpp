#include "platform/gui/image.h"

#include <QPainter>

namespace bilan::gui {

void TImage::SetPicture(std::unique_ptr<TJPEGImage> picture) {
  picture_ = std::move(picture);
  Invalidate();
}

// One picture pixel per screen pixel. Where the window is drawn at a device
// pixel ratio (a Wayland output with a scale of 2), the picture takes 1/ratio
// of its pixel size in window coordinates rather than being enlarged.
void TImage::Paint(QPainter& painter) {
  if (!picture_) return;
  const QImage& image = picture_->Image();
  const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1.0;
  if (ratio == 1.0) {
    painter.drawImage(BoundsRect().topLeft(), image);
  } else {
    painter.drawImage(QRectF(QPointF(BoundsRect().topLeft()), QSizeF(image.size()) / ratio), image);
  }
}

}  // namespace bilan::gui
