/*
 * Keeps a label's measured caption size in step with its caption and font. Each caption or font
 * setter drops the cached size, then AdjustSize measures again, but only while AutoSize is on, and
 * resizes the bounds from the unchanged top-left corner. Paint fills the bounds with the resolved
 * colour and draws the caption on one line.
 */
#include "platform/gui/label.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/gui/form.h"
#include "platform/gui/screen.h"

namespace bilan::gui {

namespace {
// The same flags serve measuring in AdjustSize and drawing in Paint, so a caption with tabs is
// measured exactly as it is drawn.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs;
}

void TLabel::SetCaption(const QString& caption) {
  caption_ = caption;
  text_size_.reset();
  AdjustSize();
  Invalidate();
}

void TLabel::SetFont(const TFont& font) {
  font_ = font;
  qfont_ = font_.ToQFont();
  text_size_.reset();
  AdjustSize();
  Invalidate();
}

// While ParentColor is on, the owner's colour is read at each call, so a later change of the
// window's colour shows at the next painting.
TColor TLabel::Color() const { return parent_color_ ? Owner().Color() : color_; }

void TLabel::SetColor(const TColor& color) {
  color_ = color;
  // An explicit colour ends the following of the window; SetParentColor(true) brings it back and
  // keeps color_ for a later switch off.
  parent_color_ = false;
  Invalidate();
}

void TLabel::SetParentColor(bool on) {
  parent_color_ = on;
  Invalidate();
}

// Turning AutoSize off leaves the current bounds; turning it on resizes at once.
void TLabel::SetAutoSize(bool on) {
  auto_size_ = on;
  AdjustSize();
}

void TLabel::AdjustSize() {
  // text_size_ stays empty while AutoSize is off, so the first adjustment after turning it on
  // measures.
  if (!auto_size_) return;
  if (!text_size_) {
    // The advance, not the ink: a trailing blank widens the label. Tabs are
    // measured expanded, as they are drawn.
    const QFontMetrics metrics(qfont_);
    const int width = caption_.contains(QLatin1Char('\t'))
                          ? metrics.size(kTextFlags, caption_).width()
                          : metrics.horizontalAdvance(caption_);
    text_size_ = QSize(width, MeasureTextHeight(qfont_));
  }
  // Only the size changes, so a longer caption grows the label to the right and down.
  SetBounds(QRect(BoundsRect().topLeft(), *text_size_));
}

void TLabel::Paint(QPainter& painter) {
  const QRect bounds = BoundsRect();
  const QColor fill = Color().Resolve();
  painter.fillRect(bounds, fill);
  painter.setFont(qfont_);
  painter.setPen(LegibleTextColor(font_.Color, fill));
  // The box is far larger than the bounds, so drawText neither wraps nor cuts the caption at the
  // label's width.
  painter.drawText(QRect(bounds.topLeft(), QSize(QWIDGETSIZE_MAX / 2, QWIDGETSIZE_MAX / 2)),
                   kTextFlags, caption_);
}

// Going through SetFont drops the cached size, so the scaled font is measured again.
void TLabel::ScaleFont(int m, int d, int ppi) { SetFont(font_.Scaled(m, d, ppi)); }

}  // namespace bilan::gui
