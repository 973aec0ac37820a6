#pragma once
// Whether the windowing system that Qt will use can be reached, asked before
// QApplication exists: Qt aborts the process when it cannot open a display,
// and the program must instead say why in French and end with status 1.
//
// Follows the choice Qt 6 makes on Linux: the platforms named by
// QT_QPA_PLATFORM (a list separated by ";", each with optional
// ":arguments"); without it, Wayland first when WAYLAND_DISPLAY is set or
// XDG_SESSION_TYPE is "wayland", then X11. Knows the X11 and Wayland
// platforms; any other platform plugin (offscreen, a frame buffer, VNC) is
// taken as available and left to Qt.

#include <optional>
#include <string>

namespace bilan {

// Empty when a display is there; otherwise the French reason, naming every
// platform tried and why it failed, such as "Wayland : aucun serveur n'écoute
// sur « /run/user/1000/wayland-0 » ; X11 : la variable DISPLAY n'est pas
// définie". Reads QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR
// and XDG_SESSION_TYPE as they are now.
std::optional<std::string> MissingDisplayReason();

// The line written to standard error: "<program> : aucun affichage graphique
// n'est disponible (<reason>)."
std::string MissingDisplayMessage(const std::string& program, const std::string& reason);

}  // namespace bilan
