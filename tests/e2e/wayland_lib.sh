# Helpers for running the real window program on a private Wayland compositor:
# weston with its headless backend (no screen, no GPU), on a socket of its own
# in a private runtime folder, so no desktop session of the machine is touched.
# The compositor's protocol log tells what the program asked of it (window
# titles, buffers attached), since no xdotool-like tool reaches a Wayland
# client.
#
# Also sway, a wlroots compositor that offers fractional scales (start_sway).
#
# Sourced after lib.sh, whose fail, note, wait_for, work_dir and pids_to_stop
# it uses.

# Starts weston; arguments: the output scale (default 1), width and height
# (default 1280 x 1024). Afterwards XDG_RUNTIME_DIR and WAYLAND_DISPLAY name
# the compositor, DISPLAY is unset, weston_pid is its process and weston_log
# its log (with the protocol of every client). With WESTON_SCREENSHOTS=1 the
# output is drawn (pixman) and weston-screenshooter may take it.
start_weston() {
  local scale=${1:-1} width=${2:-1280} height=${3:-1024}
  unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET
  export XDG_RUNTIME_DIR="$work_dir/runtime"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 0700 "$XDG_RUNTIME_DIR"
  local name="bilan-test-$$"
  weston_log="$work_dir/weston.log"
  local drawing=()
  if [ "${WESTON_SCREENSHOTS:-}" = 1 ]; then
    # weston 10 names the renderer with --use-pixman, later ones with --renderer.
    if weston --help 2>&1 | grep -q -- '--renderer='; then
      drawing=(--renderer=pixman --debug)
    else
      drawing=(--use-pixman --debug)
    fi
  fi
  # No fading in at start-up or when a window opens: a shot taken while the
  # machine is busy would otherwise catch the whole output still dimmed.
  printf '[shell]\nstartup-animation=none\nanimation=none\nclose-animation=none\nfocus-animation=none\n' \
    >"$work_dir/weston.ini"
  weston --backend=headless-backend.so --socket="$name" --config="$work_dir/weston.ini" --idle-time=0 \
    --width="$width" --height="$height" --scale="$scale" "${drawing[@]}" \
    --logger-scopes=log,proto --log="$weston_log" >"$work_dir/weston.out" 2>&1 &
  weston_pid=$!
  pids_to_stop+=("$weston_pid")
  wait_for 20 sh -c "kill -0 $weston_pid && [ -S '$XDG_RUNTIME_DIR/$name' ]" && kill -0 "$weston_pid" 2>/dev/null ||
    fail "weston did not start: $(tail -n 20 "$weston_log" "$work_dir/weston.out" 2>/dev/null)"
  export WAYLAND_DISPLAY=$name
  # In the sanitizer build: Mesa's EGL leak at exit is suppressed by its
  # frames, which only the full unwinder sees (tools/lsan-suppressions.txt).
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
  note "weston on $WAYLAND_DISPLAY, output scale $scale, ${width}x${height}"
}

# Whether a client of the compositor has given a top-level surface the title
# $1 (exactly).
wayland_has_title() {
  grep -qF "xdg_toplevel@" "$weston_log" && grep -F ".set_title(\"$1\")" "$weston_log" | grep -q xdg_toplevel
}

# Whether a client has attached a buffer to a surface and committed it, that
# is, drawn something.
wayland_has_drawn() {
  grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@' "$weston_log" && grep -q 'wl_surface@[0-9]*\.commit()' "$weston_log"
}

# The requests of the client that gave a top-level surface the title $1, from
# the protocol log. weston 10 (Debian 12) names a client "client 0x…", weston
# 14 (Debian 13) "client 0x… (PID n)"; both forms are read. Fails when no
# client has that title.
wayland_client_requests() {
  local client
  client=$(grep -F ".set_title(\"$1\")" "$weston_log" | grep xdg_toplevel | head -n 1 |
    sed -n 's/.*client \(0x[0-9a-f]*\) .*/\1/p')
  [ -n "$client" ] || return 1
  grep -E "client $client( \(PID [0-9]+\))? rq " "$weston_log"
}

# Starts sway (wlroots) headless, drawing with pixman, with one output of
# 1920 x 1080 pixels at the output scale $1, windows without borders and no
# Xwayland. Afterwards XDG_RUNTIME_DIR, WAYLAND_DISPLAY and SWAYSOCK name it,
# sway_pid is its process and sway_log its log. sway 1.7 (Debian 12) refuses
# to run as root (it could regain root after dropping it), so as root it runs
# as nobody, in a runtime folder of nobody's, on every release alike. The output measures a whole number of logical
# pixels at 1.25, 1.5 and 2 (1280 x 720 at 1.5): on one that does not (2560
# pixels at 1.5) sway 1.10 was seen to resample every window on it.
start_sway() {
  local scale=$1 as=() socket
  unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET SWAYSOCK
  export XDG_RUNTIME_DIR="$work_dir/sway-runtime-$scale"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 0700 "$XDG_RUNTIME_DIR"
  if [ "$(id -u)" -eq 0 ]; then
    chmod 0711 "$work_dir"
    chown 65534:65534 "$XDG_RUNTIME_DIR"
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  cat >"$work_dir/sway.config" <<CONFIG
output HEADLESS-1 resolution 1920x1080 scale $scale
default_border none
default_floating_border none
xwayland disable
CONFIG
  chmod 0644 "$work_dir/sway.config"
  sway_log="$work_dir/sway-$scale.log"
  HOME=$XDG_RUNTIME_DIR WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    "${as[@]}" sway -c "$work_dir/sway.config" >"$sway_log" 2>&1 &
  sway_pid=$!
  pids_to_stop+=("$sway_pid")
  wait_for 20 sh -c "kill -0 $sway_pid && ls '$XDG_RUNTIME_DIR'/wayland-[0-9] && ls '$XDG_RUNTIME_DIR'/sway-ipc.*.sock" &&
    kill -0 "$sway_pid" 2>/dev/null || fail "sway did not start: $(tail -n 20 "$sway_log")"
  socket=$(ls "$XDG_RUNTIME_DIR"/wayland-[0-9] | head -n 1)
  export WAYLAND_DISPLAY=${socket##*/}
  SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock | head -n 1)
  export SWAYSOCK
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
  note "sway $(sway --version | awk '{ print $3 }') on $WAYLAND_DISPLAY, output scale $scale"
}

# Whether sway offers fractional scales to clients (wp_fractional_scale_v1,
# from sway 1.9 on); older ones round the buffer scale up and resample.
sway_has_fractional_scales() {
  local version major minor
  version=$(sway --version | awk '{ print $3 }')
  major=${version%%.*}
  minor=${version#*.}
  minor=${minor%%[.-]*}
  [ "$major" -gt 1 ] || { [ "$major" -eq 1 ] && [ "$minor" -ge 9 ]; }
}

# Fails unless the window stays at a fixed size: the last minimum and maximum
# sizes in the client's REQUESTS are equal and are either the inside, 914 x
# 449 (all Qt 6.4 sends), or the window geometry GW x GH, inside plus any frame
# Qt draws, which Qt 6.8 and later send after it.
expect_fixed_size() {
  local requests=$1 scale=$2 gw=$3 gh=$4
  last_min=$(grep -o 'set_min_size([0-9]*, [0-9]*)' <<<"$requests" | tail -n 1)
  last_max=$(grep -o 'set_max_size([0-9]*, [0-9]*)' <<<"$requests" | tail -n 1)
  [ "${last_min#set_min_size}" = "${last_max#set_max_size}" ] ||
    fail "scale $scale: last $last_min differs from last $last_max"
  case "${last_min#set_min_size}" in
    "(914, 449)" | "($gw, $gh)") ;;
    *) fail "scale $scale: last $last_min is neither the inside 914x449 nor the window ${gw}x${gh}" ;;
  esac
}
