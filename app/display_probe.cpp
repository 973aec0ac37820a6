#include "app/display_probe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace bilan {

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find(separator, start), text.size());
    parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The platforms Qt tries, in order, with their arguments removed. Without
// QT_QPA_PLATFORM, Qt 6.4 prefers Wayland whenever WAYLAND_DISPLAY is set
// (even empty, and whatever XDG_SESSION_TYPE says) or the session type is
// "wayland", and falls back to X11; checked against Debian's Qt 6.4.2.
std::vector<std::string> Platforms() {
  const std::string requested = Environment("QT_QPA_PLATFORM");
  std::vector<std::string> names;
  if (requested.empty()) {
    if (std::getenv("WAYLAND_DISPLAY") != nullptr || Environment("XDG_SESSION_TYPE") == "wayland")
      names.push_back("wayland");
    names.push_back("xcb");
    return names;
  }
  for (const std::string& entry : Split(requested, ';')) {
    const std::string name = entry.substr(0, entry.find(':'));
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

std::optional<std::string> X11Missing() {
  const std::string display = Environment("DISPLAY");
  if (display.empty()) return "la variable DISPLAY n'est pas définie";
  // The only sure test is Qt's own: opening a connection.
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  const bool failed = xcb_connection_has_error(connection) != 0;
  xcb_disconnect(connection);
  if (failed) return "impossible d'ouvrir l'affichage « " + display + " »";
  return std::nullopt;
}

// Whether something accepts connections on the Unix socket at `path`: a socket
// file left behind by a compositor that has ended is not enough.
bool Listening(const std::string& path) {
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool connected =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

// The socket the Wayland client library opens: WAYLAND_DISPLAY ("wayland-0"
// when unset), relative to XDG_RUNTIME_DIR unless it is an absolute path.
std::optional<std::string> WaylandMissing() {
  if (std::getenv("WAYLAND_SOCKET") != nullptr) return std::nullopt;  // an inherited connection
  const char* name = std::getenv("WAYLAND_DISPLAY");
  std::string socket = name != nullptr ? name : "wayland-0";
  if (socket.empty() || socket.front() != '/') {
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    if (runtime.empty()) return "la variable XDG_RUNTIME_DIR n'est pas définie";
    socket = runtime + "/" + socket;
  }
  if (!Listening(socket)) return "aucun serveur n'écoute sur « " + socket + " »";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> MissingDisplayReason() {
  std::string reasons;
  for (const std::string& platform : Platforms()) {
    std::optional<std::string> reason;
    std::string label;
    if (platform == "xcb") {
      label = "X11";
      reason = X11Missing();
    } else if (platform.rfind("wayland", 0) == 0) {
      label = "Wayland";
      reason = WaylandMissing();
    }
    if (!reason) return std::nullopt;
    if (!reasons.empty()) reasons += " ; ";
    reasons += label + " : " + *reason;
  }
  if (reasons.empty()) return "la variable QT_QPA_PLATFORM ne nomme aucune plateforme";
  return reasons;
}

std::string MissingDisplayMessage(const std::string& program, const std::string& reason) {
  return program + " : aucun affichage graphique n'est disponible (" + reason + ").";
}

}  // namespace bilan
