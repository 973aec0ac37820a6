# Helpers for driving the real window program on a private X server: a virtual
# screen (Xvfb) with a small window manager (openbox) for the checks that need
# one (minimising, maximising, the close command), xdotool for the mouse and
# keyboard, xclip to read a field through the clipboard.
#
# Every wait is a bounded poll, so a broken program fails the test instead of
# hanging it. Sourced by the test scripts; expects BILAN (the program) and
# FORM_DEFINITION (the main window's definition, for control positions).

set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  if [ -s "${work_dir:-/nonexistent}/program.out" ]; then
    echo "program output:" >&2
    head -n 40 "$work_dir/program.out" >&2
  fi
  exit 1
}

note() { echo "-- $*"; }

# A window property as text; empty when it is missing. (Piping xprop into
# "grep -q" would let pipefail see xprop die of SIGPIPE.)
prop() { xprop -id "$1" "$2" 2>/dev/null || true; }

# Whether property $2 of window $1 contains the text $3.
has_prop() { [[ "$(prop "$1" "$2")" == *"$3"* ]]; }

# Whether window $1 has the X input focus and is the active window.
has_focus() {
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

pids_to_stop=()
work_dir=$(mktemp -d)

cleanup() {
  local pid
  for pid in "${pids_to_stop[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids_to_stop[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work_dir"
}
trap cleanup EXIT

# Polls `condition` (a command) every 0.1 s for at most $1 seconds.
wait_for() {
  local limit=$1
  shift
  local tries=$((limit * 10))
  while ! "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

# Starts Xvfb, and openbox on it unless the argument is "without-wm". The
# display number is drawn at random from a range that servers picking the
# lowest free number (-displayfd) do not reach, so a server of another test
# that is just ending cannot be taken for ours; a number already in use makes
# Xvfb give up, and the next is tried. The screen has 96 dpi, so the window is
# not rescaled, and 1280 x 1024 pixels, unless XVFB_DPI or XVFB_SCREEN
# ("WIDTHxHEIGHTxDEPTH") say otherwise. Without -noreset the server starts afresh when its last client
# (the probe) leaves, and a client that connects meanwhile, openbox, is refused.
start_display() {
  local n try
  unset DISPLAY
  for try in $(seq 20); do
    n=$((200 + RANDOM % 3000))
    Xvfb ":$n" -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -dpi "${XVFB_DPI:-96}" -noreset -nolisten tcp >"$work_dir/xvfb.log" 2>&1 &
    xvfb=$!
    if wait_for 10 sh -c "kill -0 $xvfb && DISPLAY=:$n xdpyinfo" && kill -0 "$xvfb" 2>/dev/null; then
      pids_to_stop+=("$xvfb")
      export DISPLAY=":$n"
      break
    fi
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  done
  [ -n "${DISPLAY:-}" ] || fail "no X server could be started: $(tail -n 5 "$work_dir/xvfb.log")"
  # A scaled desktop announces its resolution in the Xft.dpi resource.
  if [ -n "${XFT_DPI:-}" ]; then
    echo "Xft.dpi: $XFT_DPI" | xrdb -merge || fail "xrdb could not set Xft.dpi"
    note "Xft.dpi $XFT_DPI"
  fi
  if [ "${1:-}" = without-wm ]; then
    note "display $DISPLAY without a window manager"
    return 0
  fi
  openbox --sm-disable >"$work_dir/openbox.log" 2>&1 &
  pids_to_stop+=("$!")
  # openbox owns the window manager selection once it runs.
  wait_for 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "the window manager did not start on $DISPLAY: $(cat "$work_dir/openbox.log");" \
      "X server $(kill -0 "$xvfb" 2>/dev/null && echo running || echo gone): $(tail -n 5 "$work_dir/xvfb.log")"
  note "display $DISPLAY with openbox"
}

# Starts the program (arguments passed on) in the French locale, or in
# PROGRAM_LOCALE; sets program_pid.
start_program() {
  local program=${PROGRAM:-$BILAN}
  # The X server of the test, whatever platform the calling environment names.
  # In a sanitizer build, strict string checks stop the program at start-up
  # inside the system's keyboard library (libxkbcommon-x11 passes a counted,
  # unterminated string to strndup), not in our code; every other check,
  # leaks included, stays on.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0" \
    QT_QPA_PLATFORM=xcb LC_ALL="${PROGRAM_LOCALE:-fr_FR.UTF-8}" LANGUAGE= \
    "$program" "$@" >"$work_dir/program.out" 2>&1 &
  program_pid=$!
}

# The id of the one visible window whose name is exactly $1, within $2 s.
find_window() {
  local name=$1 limit=${2:-10} id
  local tries=$((limit * 10))
  while [ "$tries" -gt 0 ]; do
    id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    tries=$((tries - 1))
    sleep 0.1
  done
  return 1
}

no_visible_window() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

# Waits until window $1 stands still (openbox animates minimising and
# restoring), for at most $2 seconds.
wait_settled() {
  local window=$1 limit=${2:-5} before="" now
  local tries=$((limit * 10))
  while [ "$tries" -gt 0 ]; do
    now=$(xdotool getwindowgeometry "$window" 2>/dev/null | tr '\n' ' ')
    [ -n "$now" ] && [ "$now" = "$before" ] && return 0
    before=$now
    tries=$((tries - 1))
    sleep 0.2
  done
  return 1
}

# The main window, present in any state (a minimised one is not visible).
find_any_window() {
  local name=$1 limit=${2:-10}
  wait_for "$limit" sh -c "xdotool search --name '^${name}\$' | head -n 1 | grep -q ." || return 1
  xdotool search --name "^${name}\$" | head -n 1
}

# Left, top, width and height of a control, read from the window definition.
control_rect() {
  awk -v name="$1" '
    /^\[/ { inside = ($2 == name "]") }
    inside && $1 == "Left" { l = $3 } inside && $1 == "Top" { t = $3 }
    inside && $1 == "Width" { w = $3 } inside && $1 == "Height" { h = $3 }
    END { if (w == "") exit 1; print l, t, w, h }' "$FORM_DEFINITION"
}

# The text height M by which window $1 scaled itself (13 when it did not),
# recovered from its inside width: 914 x M / 13 rounded, one width per M.
window_scale() {
  local width
  width=$(xwininfo -id "$1" | awk '/Width:/ { print $2 }')
  echo $(((width * 13 + 457) / 914))
}

# Point ($2, $3) of the stored layout in window $1, scaled as the window
# scaled its controls' edges.
scaled_point() {
  local m
  m=$(window_scale "$1")
  echo $((($2 * m * 2 + 13) / 26)) $((($3 * m * 2 + 13) / 26))
}

# Clicks the middle of a control of window $1, its edges scaled as the window
# scaled them.
click_control() {
  local window=$1 control=$2 l t w h m
  read -r l t w h < <(control_rect "$control") || fail "no control $control in the definition"
  m=$(window_scale "$window")
  if [ "$m" -ne 13 ]; then
    read -r l t w h < <(echo "$l $t $w $h" | awk -v m="$m" '
      function s(v) { return int(v * m / 13 + 0.5) }
      { print s($1), s($2), s($1 + $3) - s($1), s($2 + $4) - s($2) }')
  fi
  xdotool mousemove --window "$window" $((l + w / 2)) $((t + h / 2)) click 1
}

# Replaces the text of a field by typing.
type_into() {
  local window=$1 control=$2 text=$3
  click_control "$window" "$control"
  xdotool key ctrl+a BackSpace
  [ -z "$text" ] || xdotool type --delay 20 -- "$text"
}

# The text of a field: select all, copy, read the clipboard. A marker put in
# the clipboard first tells "not copied yet" from any text; the helper that
# serves it starts in the background, so its ownership is awaited.
read_field() {
  local window=$1 control=$2 marker="--pas-encore-copie-$RANDOM--"
  printf '%s' "$marker" | xclip -selection clipboard -i >/dev/null 2>&1
  wait_for 5 sh -c "[ \"\$(xclip -selection clipboard -o 2>/dev/null)\" = '$marker' ]" ||
    fail "the clipboard cannot be used"
  click_control "$window" "$control"
  xdotool key ctrl+a ctrl+c
  local tries=50 text=$marker
  while [ "$text" = "$marker" ] && [ "$tries" -gt 0 ]; do
    sleep 0.1
    text=$(xclip -selection clipboard -o 2>/dev/null || true)
    tries=$((tries - 1))
  done
  [ "$text" = "$marker" ] && text=""
  printf '%s' "$text"
}

expect_field() {
  local window=$1 control=$2 expected=$3 actual
  actual=$(read_field "$window" "$control")
  [ "$actual" = "$expected" ] || fail "$control reads '$actual', expected '$expected'"
  note "$control = $actual"
}

# Waits for the program to end within $1 s and checks its exit status.
expect_exit() {
  local limit=$1 expected=$2 status
  wait_for "$limit" sh -c "! kill -0 $program_pid" || fail "the program did not end within ${limit} s"
  set +e
  wait "$program_pid"
  status=$?
  set -e
  [ "$status" -eq "$expected" ] || fail "exit status $status, expected $expected"
  note "exit status $status"
}
