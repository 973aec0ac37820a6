#!/usr/bin/env bash
# The real program on real X servers whose desktop announces a resolution the
# usual way (the Xft.dpi resource), or only through the X screen's own size in
# millimetres: the window scales itself once, by its own rule, and Qt does not
# scale it again. Each case is checked from outside the program: the inside's
# place and size as the server reports them (xwininfo), and a screenshot of the
# whole screen (ImageMagick's import) read by the checker.
# No window manager: the inside then starts at the stored outer corner.
# Usage: screen_scaling.sh BILAN CHECKER
set -euo pipefail

BILAN=${1:?usage: screen_scaling.sh BILAN CHECKER}
checker=${2:?usage: screen_scaling.sh BILAN CHECKER}
source "$(dirname "$0")/../e2e/lib.sh"
for tool in Xvfb xrdb xwininfo xdotool import; do
  command -v "$tool" >/dev/null || fail "missing $tool"
done

# A screen large enough for the window at 144 dpi.
export XVFB_SCREEN=1920x1200x24

# check_case NAME R XVFB_DPI XFT_DPI: R is the resolution the desktop
# announces; XFT_DPI empty leaves the resource unset.
check_case() {
  local name=$1 r=$2 screen_dpi=$3 xft=$4 window left top width height
  XVFB_DPI=$screen_dpi XFT_DPI=$xft start_display without-wm
  local server=$xvfb
  # Qt's own scale variables must not reach the window either.
  QT_SCALE_FACTOR=1.5 start_program
  window=$(find_window Calcul 15) || fail "$name: no window titled Calcul"
  wait_settled "$window" || fail "$name: the window does not stand still"
  sleep 0.5  # let the server finish drawing
  read -r left top width height < <(xwininfo -id "$window" | awk '
    /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
  import -window root "$work_dir/$name.png" || fail "$name: no screenshot"
  note "$name: Xft.dpi ${xft:-unset}, X screen ${screen_dpi} dpi"
  QT_QPA_PLATFORM=xcb QT_ENABLE_HIGHDPI_SCALING=0 \
    "$checker" "$r" "$work_dir/$name.png" "$left" "$top" "$width" "$height" ||
    fail "$name: the window does not show the scaled layout"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  kill "$server"
  wait "$server" 2>/dev/null || true
}

check_case plain 96 96 ""
check_case xft96 96 96 96
check_case xft120 120 96 120
check_case xft144 144 96 144
# Without the resource, the X screen's own resolution.
check_case screen120 120 120 ""
echo "PASS"
