#!/usr/bin/env bash
# The window on a Wayland desktop, a headless weston whose output has a scale
# of 1, then of 2. From outside, through the compositor's protocol log: the
# real program opens "Calcul" with its fixed stored inside size in logical
# pixels (not enlarged a second time), gives its buffer the output's scale and
# a matching size, and ends with status 0 at the session's end. From inside,
# the window probe checks what the window draws, in output pixels.
# Usage: wayland_window.sh BILAN PROBE
set -euo pipefail

BILAN=${1:?usage: wayland_window.sh BILAN PROBE}
probe=${2:?usage: wayland_window.sh BILAN PROBE}
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/../e2e/wayland_lib.sh"
command -v weston >/dev/null || fail "missing weston"

program_drew_its_window() {
  local requests
  requests=$(wayland_client_requests Calcul) || return 1
  grep -q 'create_buffer(' <<<"$requests" && grep -q 'set_window_geometry(' <<<"$requests"
}

# Whether the program's requests so far describe its settled window: the last
# buffer the size of the last window geometry at this scale, the buffer scale
# sent, and the last minimum size equal to the last maximum size.
window_settled() {
  local scale=$1 requests gw gh bw bh
  requests=$(wayland_client_requests Calcul) || return 1
  read -r _ _ gw gh < <(grep -o 'set_window_geometry([0-9, ]*)' <<<"$requests" | tail -n 1 |
    tr -c '0-9\n' ' ')
  read -r bw bh < <(grep -o 'create_buffer(new id wl_buffer@[0-9]*, 0, [0-9]*, [0-9]*' <<<"$requests" |
    tail -n 1 | awk -F', ' '{ print $3, $4 }')
  [ -n "$gw" ] && [ -n "$bw" ] && [ "$bw" -eq $((gw * scale)) ] && [ "$bh" -eq $((gh * scale)) ] ||
    return 1
  [ "$scale" -eq 1 ] || grep -q "set_buffer_scale($scale)" <<<"$requests" || return 1
  [ "$(grep -o 'set_min_size([0-9, ]*)' <<<"$requests" | tail -n 1 | tr -cd '0-9,')" = \
    "$(grep -o 'set_max_size([0-9, ]*)' <<<"$requests" | tail -n 1 | tr -cd '0-9,')" ]
}

check_scale() {
  local scale=$1 requests geometry buffer
  start_weston "$scale"
  QT_QPA_PLATFORM=wayland LC_ALL=fr_FR.UTF-8 "$BILAN" >"$work_dir/program.out" 2>&1 &
  program_pid=$!
  wait_for 15 wayland_has_title Calcul || fail "scale $scale: no window titled Calcul"
  wait_for 10 sh -c "grep -F 'client' '$weston_log' | grep -q 'create_buffer(new id wl_buffer@[0-9]*, 0, [0-9]*, [0-9]*'" ||
    fail "scale $scale: nothing drawn"
  # A slow client (an emulated one) may still be sending its first frame's
  # requests, while another client's buffer already satisfied the wait above:
  # wait for the program's own buffer and window geometry.
  wait_for 20 program_drew_its_window || fail "scale $scale: no buffer and geometry of Calcul"
  # Its later requests (the buffer scale, a second fixed size) may still be on
  # their way on a loaded machine: wait, bounded, for the settled window; the
  # checks below say what was there if it never settled.
  wait_for 15 window_settled "$scale" || true
  requests=$(wayland_client_requests Calcul) || fail "scale $scale: the program's requests are not in the log"
  # A fixed frame of the stored inside size, in logical pixels.
  grep -q 'set_min_size(914, 449)' <<<"$requests" || fail "scale $scale: minimum size $(grep set_min_size <<<"$requests")"
  grep -q 'set_max_size(914, 449)' <<<"$requests" || fail "scale $scale: maximum size $(grep set_max_size <<<"$requests")"
  # The buffer at the output's scale: buffer size = scale x window geometry
  # (the inside plus the frame Qt draws itself where the compositor draws none).
  if [ "$scale" -ne 1 ]; then
    grep -q "set_buffer_scale($scale)" <<<"$requests" || fail "scale $scale: no buffer scale $scale"
  fi
  geometry=$(grep 'set_window_geometry' <<<"$requests" | tail -n 1 | sed 's/.*set_window_geometry(\(.*\))/\1/')
  buffer=$(grep 'create_buffer' <<<"$requests" | tail -n 1 | sed 's/.*create_buffer(new id wl_buffer@[0-9]*, 0, \([0-9]*\), \([0-9]*\),.*/\1 \2/')
  read -r _ _ gw gh < <(tr -d ',' <<<"$geometry")
  read -r bw bh <<<"$buffer"
  [ "$bw" -eq $((gw * scale)) ] && [ "$bh" -eq $((gh * scale)) ] ||
    fail "scale $scale: buffer ${bw}x${bh} for a window of ${gw}x${gh}"
  # And it stays fixed: the last minimum and maximum sizes are equal. Qt 6.4
  # (Debian 12) sends only the inside size; Qt 6.8 (Debian 13) follows it with
  # the window geometry, inside plus frame, the size xdg-shell measures.
  local last_min last_max
  expect_fixed_size "$requests" "$scale" "$gw" "$gh"
  note "scale $scale: window ${gw}x${gh} logical (inside 914x449), buffer ${bw}x${bh}, fixed by $last_min"
  kill -TERM "$program_pid"
  expect_exit 10 0

  OUTPUT_SCALE=$scale QT_QPA_PLATFORM=wayland "$probe" || fail "scale $scale: the window probe failed"

  kill "$weston_pid"
  wait "$weston_pid" 2>/dev/null || true
  mv "$weston_log" "$weston_log.$scale"
}

check_scale 1
check_scale 2
echo "PASS"
