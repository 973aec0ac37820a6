#pragma once
// What the window layer asks of the screen at creation: its resolution, the
// line height of a font, and whether right-to-left language support is on.
// Each answer can be forced by a test; nothing else calls the setters.
//
// One scaling, the window's own. Qt would otherwise enlarge every window by
// the desktop's resolution (Xft.dpi on X11) on top of the window's own rule:
// geometry, pictures and even the stored screen position would grow twice.
// UseOwnResolutionScaling, called before the QApplication exists, turns Qt's
// scaling off, so that on X11 a window's pixels are the screen's pixels.
//
// The resolution R of the rule:
// - X11: the Xft.dpi resource of the screen's resource database, which GNOME,
//   KDE and xrdb set for a scaled desktop (120 for 125 %, 144 for 150 %);
//   without it, the resolution the X screen reports (its height in pixels
//   over its height in millimetres). Qt's own logical resolution cannot serve:
//   without Xft.dpi it says 96 whatever the screen.
// - Wayland and every other platform: Qt's logical resolution of the primary
//   screen. A Wayland window is laid out in the compositor's logical pixels,
//   96 per inch whatever the output's scale; the compositor's integer scale is
//   carried by the buffer scale, with which Qt draws text and lines at the
//   output's full sharpness. The window's own rule therefore sees 96 there and
//   the output scale enlarges the window once; pictures are drawn one picture
//   pixel per output pixel (see TImage), never enlarged.

#include <functional>
#include <optional>
#include <string_view>

class QFont;

namespace bilan::gui {

// Turns off Qt's own resolution scaling for this process, the automatic one
// and the factors a user may set for Qt (QT_SCALE_FACTOR,
// QT_SCREEN_SCALE_FACTORS), which would scale the window a second time.
// Must run before the QApplication is created.
void UseOwnResolutionScaling();

// The screen's resolution R in pixels per inch (96 when there is no screen).
int ScreenPixelsPerInch();
// The Xft.dpi value of an X resource database text ("Xft.dpi:\t120\n..."),
// rounded to the nearest integer; empty when absent or not a positive number.
std::optional<int> XftDpiOf(std::string_view resources);
// The line height of `font` on the screen in pixels.
int MeasureTextHeight(const QFont& font);
// The height of "0" in the window's base font, the measure M of resolution
// scaling: its line height, unless a test forces another value.
int MeasureBaseFont(const QFont& font);
// Right-to-left language support, decided once, on first use: on when the
// application's layout direction or the system locale's text direction is
// right to left.
bool RightToLeftSupport();

void SetScreenPixelsPerInchForTesting(std::optional<int> ppi);
void SetBaseFontMeasureForTesting(std::function<int(const QFont&)> measure);
void SetRightToLeftSupportForTesting(std::optional<bool> on);

}  // namespace bilan::gui
