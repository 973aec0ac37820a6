#!/usr/bin/env bash
# The focused button's frame, seen from outside on the real window: Tab onto
# "=" and onto "C", each side of the focused button measured against the
# start-up screenshot (focus_frame_check frame), and the buttons that should
# show no frame compared with start-up pixel for pixel (focus_frame_check
# same). Runs in Qt's default palette, then in a dark scheme as a user of
# qt6ct gets it (its platform theme with the "darker" colour scheme).
#
# With FOCUS_FRAME_SHOTS set, the screenshots are left in that folder.
#
# Usage: focus_frame.sh BILAN DEFINITION CHECK
set -euo pipefail

BILAN=${1:?usage: focus_frame.sh BILAN DEFINITION CHECK}
FORM_DEFINITION=${2:?usage: focus_frame.sh BILAN DEFINITION CHECK}
check=${3:?usage: focus_frame.sh BILAN DEFINITION CHECK}
source "$(dirname "$0")/lib.sh"
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || fail "missing $tool"
done
dark_scheme=/usr/share/qt6ct/colors/darker.conf
[ -f "$dark_scheme" ] || fail "missing $dark_scheme (qt6ct)"

failures=0
# A check that may fail without ending the run: its output is shown either way.
expect() {  # expect WHAT COMMAND...
  local what=$1 out
  shift
  if out=$("$@" 2>&1); then
    sed "s/^/   /" <<<"$out"
    echo "ok: $what"
  else
    sed "s/^/   /" <<<"$out" >&2
    echo "FAIL: $what" >&2
    failures=$((failures + 1))
  fi
}

# A control's rectangle in the window, scaled as the window scaled its edges,
# as LEFT,TOP,WIDTH,HEIGHT.
scaled_rect() {
  local l t w h
  read -r l t w h < <(control_rect "$2") || fail "no control $2 in the definition"
  awk -v m="$(window_scale "$1")" -v l="$l" -v t="$t" -v w="$w" -v h="$h" '
    function s(v) { return int(v * m / 13 + 0.5) }
    BEGIN { printf "%d,%d,%d,%d\n", s(l), s(t), s(l + w) - s(l), s(t + h) - s(t) }'
}

# Runs the whole sequence in one palette; $1 names it, $2 is the window
# colour the palette gives (its highlight colour).
run_palette() {
  local name=$1 window_colour=$2 window eq c shots=$work_dir/$1
  mkdir -p "$shots"
  start_display
  start_program
  window=$(find_window Calcul 15) || fail "$name: the window did not appear"
  for _ in $(seq 50); do
    [[ $(xdotool getactivewindow 2>/dev/null || true) == "$window" ]] && break
    xdotool windowactivate "$window" 2>/dev/null || xdotool windowfocus "$window" || true
    sleep 0.1
  done
  # No pointer over a button: hovering changes its face.
  xdotool mousemove 0 0
  sleep 0.5
  eq=$(scaled_rect "$window" Button1)
  c=$(scaled_rect "$window" Button2)
  shot() { sleep 0.3; import -window "$window" "$shots/$1.png" || fail "$name: no screenshot $1"; }
  keys() { xdotool key --delay 60 "$@"; }

  shot start
  keys Tab Tab Tab Tab Tab Tab # Edit1 -> Edit2 ... Edit6 -> "="
  shot equals
  keys Tab
  shot clear
  keys shift+Tab
  shot equals-again
  keys shift+Tab
  shot edit6
  keys Tab Tab Return # "C" clears and sends the focus to Edit6
  shot cleared

  echo "-- $name palette, window $(xwininfo -id "$window" | awk '/Width:|Height:/ { printf "%s ", $2 }')"
  expect "$name: \"=\" focused by Tab shows the frame" "$check" frame "$shots/start.png" "$shots/equals.png" "$eq"
  expect "$name: \"C\" focused by Tab shows the frame" "$check" frame "$shots/start.png" "$shots/clear.png" "$c"
  expect "$name: the window colour is the palette's highlight $window_colour" \
    grep -q "from window $window_colour" <(
      "$check" frame "$shots/start.png" "$shots/equals.png" "$eq" || true
    )
  expect "$name: \"C\" unframed while \"=\" has the focus" "$check" same "$shots/start.png" "$shots/equals.png" "$c"
  expect "$name: \"=\" loses the frame when Tab moves on to \"C\"" "$check" same "$shots/start.png" "$shots/clear.png" "$eq"
  expect "$name: \"C\" loses the frame by Shift+Tab" "$check" same "$shots/start.png" "$shots/equals-again.png" "$c"
  expect "$name: \"=\" has it again after Shift+Tab" "$check" same "$shots/equals.png" "$shots/equals-again.png" "$eq"
  local button
  for button in "$eq" "$c"; do
    expect "$name: no frame with the focus on Edit6 ($button)" "$check" same "$shots/start.png" "$shots/edit6.png" "$button"
    expect "$name: no frame after \"C\" ($button)" "$check" same "$shots/start.png" "$shots/cleared.png" "$button"
  done

  if [ -n "${FOCUS_FRAME_SHOTS:-}" ]; then
    mkdir -p "$FOCUS_FRAME_SHOTS/$name"
    cp "$shots"/*.png "$FOCUS_FRAME_SHOTS/$name/"
  fi
  kill -0 "$program_pid" 2>/dev/null || fail "$name: the program ended early"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
}

unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
run_palette default "#308cc6"

# qt6ct's own settings file, in a private configuration folder.
mkdir -p "$work_dir/config/qt6ct"
cat >"$work_dir/config/qt6ct/qt6ct.conf" <<EOF
[Appearance]
color_scheme_path=$dark_scheme
custom_palette=true
style=Fusion
EOF
export XDG_CONFIG_HOME=$work_dir/config QT_QPA_PLATFORMTHEME=qt6ct
run_palette dark "#12608a"

((failures == 0)) || fail "$failures focus frame checks failed"
echo "all focus frame checks passed"
