/*
 * Answers the window layer's screen questions, each first from a value a test may force, held in
 * function-local statics. The resolution comes from Xft.dpi in the X resource database, then the X
 * screen's physical size, then Qt's logical resolution of the primary screen, falling back to 96.
 * X11 is only asked when Qt runs on its xcb platform, through Qt's native X11 interface.
 * Right-to-left support is computed once and cached.
 */
#include "platform/gui/screen.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace bilan::gui {

namespace {
// An empty optional means not forced; the static is built on first call, so set and read always
// see the same object.
std::optional<int>& ForcedPpi() {
  static std::optional<int> ppi;
  return ppi;
}
std::function<int(const QFont&)>& ForcedMeasure() {
  static std::function<int(const QFont&)> measure;
  return measure;
}
std::optional<bool>& ForcedRightToLeft() {
  static std::optional<bool> on;
  return on;
}

constexpr int kDesignResolution = 96;

// xcb allocates its replies with malloc, so the owner releases them with std::free.
template <class T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

// The screen of the display Qt opened: the number after the dot of DISPLAY.
const xcb_screen_t* X11Screen(xcb_connection_t* connection) {
  char* host = nullptr;
  int display = 0;
  int number = 0;
  // With a null name xcb parses DISPLAY; when that fails the first screen number, 0, is used. host
  // is freed either way.
  if (xcb_parse_display(nullptr, &host, &display, &number) == 0) number = 0;
  std::free(host);
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
  // A screen number beyond the roots the server lists falls back to the first screen; no roots at
  // all give nullptr.
  const xcb_screen_t* first = it.rem > 0 ? it.data : nullptr;
  for (int i = 0; it.rem > 0; xcb_screen_next(&it), ++i) {
    if (i == number) return it.data;
  }
  return first;
}

// The resource database that xrdb and the desktops keep on the first screen's
// root window; empty when there is none.
std::string X11Resources(xcb_connection_t* connection) {
  const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
  if (it.rem == 0) return {};
  // The length counts four-byte units: 1u << 20 of them lets a database of up to 4 MiB be read in
  // one request.
  const xcb_get_property_cookie_t cookie = xcb_get_property(
      connection, 0, it.data->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1u << 20);
  XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr),
                                           &std::free);
  // No reply, a missing property or a format other than 8-bit bytes all read as an empty database.
  if (!reply || reply->format != 8) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

std::optional<int> X11PixelsPerInch() {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return std::nullopt;
  // Xft.dpi, when present and valid, wins over the physical size.
  if (const auto dpi = XftDpiOf(X11Resources(connection))) return dpi;
  const xcb_screen_t* screen = X11Screen(connection);
  // A screen that reports no height in millimetres would divide by zero; 96 is used instead.
  if (screen == nullptr || screen->height_in_millimeters == 0) return kDesignResolution;
  // For example 1080 pixels over 286 mm gives 1080 * 25.4 / 286 = 95.92, rounded to 96.
  return static_cast<int>(
      std::lround(screen->height_in_pixels * 25.4 / screen->height_in_millimeters));
}
}  // namespace

void UseOwnResolutionScaling() {
  // Only takes effect when the variables are set before the QApplication reads them at creation.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qunsetenv("QT_SCALE_FACTOR");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
}

int ScreenPixelsPerInch() {
  if (ForcedPpi()) return *ForcedPpi();
  // X11PixelsPerInch is empty off the xcb platform, which then falls to Qt's logical resolution.
  if (const auto x11 = X11PixelsPerInch()) return *x11;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return kDesignResolution;
  return static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
}

// Reads line by line; the name must start the line. The value is trimmed of spaces, tabs and
// carriage returns and must parse whole as a number in [1, 10000), then is rounded:
// "Xft.dpi:\t120.4" gives 120, "Xft.dpi: 144x" gives nothing.
std::optional<int> XftDpiOf(std::string_view resources) {
  constexpr std::string_view kName = "Xft.dpi:";
  constexpr std::string_view kBlanks = " \t\r";
  std::optional<int> found;
  while (!resources.empty()) {
    const std::size_t end = resources.find('\n');
    std::string_view line = resources.substr(0, end);
    resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
    if (line.substr(0, kName.size()) != kName) continue;
    line.remove_prefix(kName.size());
    const std::size_t first = line.find_first_not_of(kBlanks);
    // A value of blanks only becomes empty, which from_chars rejects.
    line = first == std::string_view::npos
               ? std::string_view()
               : line.substr(first, line.find_last_not_of(kBlanks) + 1 - first);
    double value = 0;
    const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    const bool whole = error == std::errc() && rest == line.data() + line.size();
    // The last entry wins, as in the resource database.
    found = whole && value >= 1 && value < 10000
                ? std::optional<int>(static_cast<int>(std::lround(value)))
                : std::nullopt;
  }
  return found;
}

int MeasureTextHeight(const QFont& font) { return QFontMetrics(font).height(); }

int MeasureBaseFont(const QFont& font) {
  // A forced measure replaces the font's line height entirely; an empty function restores it.
  if (ForcedMeasure()) return ForcedMeasure()(font);
  return MeasureTextHeight(font);
}

bool RightToLeftSupport() {
  if (ForcedRightToLeft()) return *ForcedRightToLeft();
  // Computed on the first unforced call and kept; a forced value is checked before it at every
  // call, so a test can switch it at any time.
  static const bool on = QGuiApplication::layoutDirection() == Qt::RightToLeft ||
                         QLocale::system().textDirection() == Qt::RightToLeft;
  return on;
}

// nullopt restores the real resolution lookup.
void SetScreenPixelsPerInchForTesting(std::optional<int> ppi) { ForcedPpi() = ppi; }

void SetBaseFontMeasureForTesting(std::function<int(const QFont&)> measure) {
  ForcedMeasure() = std::move(measure);
}

void SetRightToLeftSupportForTesting(std::optional<bool> on) { ForcedRightToLeft() = on; }

}  // namespace bilan::gui
