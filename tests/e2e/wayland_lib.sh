# Helpers for running the real window program on a private Wayland compositor:
# weston with its headless backend (no screen, no GPU), on a socket of its own
# in a private runtime folder, so no desktop session of the machine is touched.
# The compositor's protocol log tells what the program asked of it (window
# titles, buffers attached), since no xdotool-like tool reaches a Wayland
# client.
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
