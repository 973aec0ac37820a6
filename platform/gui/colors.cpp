#include "platform/gui/colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <array>
#include <cmath>

namespace bilan::gui {

namespace {

// The system colours and where they come from: roles of the active colour
// group of the application palette, so that the window follows the user's
// colour scheme, except the desktop colour, which Qt's palette lacks.
//
//   clHighlight  -> Highlight        the window colour, behind every caption
//   cl3DLight    -> HighlightedText  the caption text and the result fields
//   clBackground -> kDesktopColor    a fixed mid-dark blue: field text
//   clMenuText   -> WindowText       the two notes on the window colour
//   clWindowText -> Text             result text and button captions
//
// Why cl3DLight is HighlightedText and not the nearer Midlight: the window is
// filled with Highlight and the six captions are drawn on it in cl3DLight.
// Midlight is meant for bevels, not for text; on Qt's default palette it gives
// (202, 202, 202) on (48, 140, 198), 2.25:1, and in dark schemes it is about
// as dark as the highlight (near 1:1, invisible). HighlightedText is the
// colour every scheme designs for text on Highlight: white on the default
// palette (3.7:1), white or black in dark ones. It is also the background of
// the result fields, so these stay white in light schemes; in a dark scheme
// they are white or black.
//
// clBackground (the text of the three fields on yellow and on cl3DLight) has
// no role; (58, 110, 165) keeps about 5:1 on yellow, white and black alike.
//
// Where a scheme still pairs a text colour badly with what the definition puts
// behind it (a dark scheme's white Text on white result fields), the text
// takes black or white instead: see LegibleTextColor, which every label, field
// and button draws its text with.
struct SystemColorEntry {
  SystemColor color;
  std::optional<QPalette::ColorRole> role;
  QRgb fixed;
};

constexpr std::array<SystemColorEntry, 5> kSystemColors{{
    {SystemColor::Highlight, QPalette::Highlight, 0},
    {SystemColor::ThreeDLight, QPalette::HighlightedText, 0},
    {SystemColor::Background, std::nullopt, kDesktopColor},
    {SystemColor::MenuText, QPalette::WindowText, 0},
    {SystemColor::WindowText, QPalette::Text, 0},
}};

struct NamedColor {
  std::string_view name;
  TColor color;
};

const std::array<NamedColor, 9>& NamedColors() {
  static const std::array<NamedColor, 9> table{{
      {"clHighlight", TColor::System(SystemColor::Highlight)},
      {"cl3DLight", TColor::System(SystemColor::ThreeDLight)},
      {"clBackground", TColor::System(SystemColor::Background)},
      {"clMenuText", TColor::System(SystemColor::MenuText)},
      {"clWindowText", TColor::System(SystemColor::WindowText)},
      {"clAqua", TColor::Fixed(qRgb(0, 255, 255))},
      {"clBlack", TColor::Fixed(qRgb(0, 0, 0))},
      {"clYellow", TColor::Fixed(qRgb(255, 255, 0))},
      {"clRed", TColor::Fixed(qRgb(255, 0, 0))},
  }};
  return table;
}

}  // namespace

QColor TColor::Resolve() const {
  if (!is_system_) return QColor::fromRgb(rgb_);
  for (const auto& entry : kSystemColors) {
    if (entry.color != role_) continue;
    if (!entry.role) return QColor::fromRgb(entry.fixed);
    return QGuiApplication::palette().color(QPalette::Active, *entry.role);
  }
  return QColor::fromRgb(kDesktopColor);
}

namespace {

double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor LegibleTextColor(const TColor& text, const QColor& behind) {
  const QColor colour = text.Resolve();
  if (!text.IsSystem() || ContrastRatio(colour, behind) >= kLeastTextContrast) return colour;
  const QColor black(0, 0, 0), white(255, 255, 255);
  return ContrastRatio(black, behind) >= ContrastRatio(white, behind) ? black : white;
}

std::optional<TColor> ColorByName(std::string_view name) {
  for (const auto& entry : NamedColors()) {
    if (entry.name == name) return entry.color;
  }
  return std::nullopt;
}

}  // namespace bilan::gui
