#pragma once
// Colours as the window definition names them: either a fixed RGB value or one of
// the system colours that follow the user's colour scheme. A TColor is resolved
// to a QColor only when it is used, so the scheme in force at that moment wins.

#include <QColor>
#include <optional>
#include <string_view>

namespace bilan::gui {

enum class SystemColor { Highlight, ThreeDLight, Background, MenuText, WindowText };

class TColor {
 public:
  static TColor Fixed(QRgb rgb) { return TColor(rgb); }
  static TColor System(SystemColor role) { return TColor(role); }

  bool IsSystem() const { return is_system_; }
  SystemColor Role() const { return role_; }
  QRgb Rgb() const { return rgb_; }
  // The colour to paint with under the application's current palette.
  QColor Resolve() const;

  bool operator==(const TColor&) const = default;

 private:
  explicit TColor(QRgb rgb) : rgb_(rgb) {}
  explicit TColor(SystemColor role) : is_system_(true), role_(role) {}

  bool is_system_ = false;
  SystemColor role_ = SystemColor::Highlight;
  QRgb rgb_ = 0;
};

// The colour identifiers a definition may use ("clHighlight", "clAqua"...);
// nullopt for any other name.
std::optional<TColor> ColorByName(std::string_view name);

// The fixed value that stands for the desktop colour, which Qt's palette lacks.
inline constexpr QRgb kDesktopColor = 0xFF3A6EA5;

// The contrast ratio of two colours, from 1 (the same) to 21 (black and
// white): (L1 + 0.05) / (L2 + 0.05) with L the relative luminance of sRGB.
double ContrastRatio(const QColor& a, const QColor& b);

// The least contrast a text keeps against what lies behind it.
inline constexpr double kLeastTextContrast = 3.0;

// The colour to draw the text colour `text` in on `behind`: `text` resolved,
// unless it is a system colour that the user's scheme makes nearly invisible
// there (below kLeastTextContrast); then black or white, whichever stands out
// more. Fixed colours are drawn as they are.
QColor LegibleTextColor(const TColor& text, const QColor& behind);

}  // namespace bilan::gui
