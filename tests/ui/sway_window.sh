#!/usr/bin/env bash
# The real program on sway, a wlroots compositor, headless and drawing with
# pixman, at the output scales 1.25, 1.5 and 2 where sway offers fractional
# scales (sway 1.9 and later), at 1 and 2 on older ones. From outside:
# - the program's own requests (WAYLAND_DEBUG): a window fixed at its stored
#   inside size in logical pixels, the last minimum and maximum sizes equal;
#   with fractional scales, the scale sway prefers taken, a viewport of the
#   logical size and a buffer of that size times the scale, rounded, with no
#   buffer scale; otherwise a buffer scale of the output's and a buffer that
#   many times the window;
# - sway's tree: an inside of 914 x 449 logical pixels;
# - grim's screenshot of the output, with the window moved to a whole output
#   pixel first (sway may centre it on half a pixel and then resamples it):
#   the four pictures identical to their JPEGs, one picture pixel per output
#   pixel.
# Prints one row per scale: the buffer and the differing picture pixels.
#
# Usage: sway_window.sh BILAN CHECK
set -euo pipefail

BILAN=${1:?usage: sway_window.sh BILAN CHECK}
check=${2:?usage: sway_window.sh BILAN CHECK}
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/../e2e/wayland_lib.sh"
for tool in sway swaymsg grim setpriv; do
  command -v "$tool" >/dev/null || fail "missing $tool"
done
app_id=fr.bilan.Bilan

if sway_has_fractional_scales; then
  fractional=yes
  scales=(1.25 1.5 2)
else
  fractional=no
  scales=(1 2)
fi

rows=()
# Whether the program's last buffer has the size of its last window geometry
# at the given scale.
buffer_fits_scale() {
  local log=$1 scale=$2 gw gh bw bh
  read -r _ _ gw gh < <(grep -- ' -> ' "$log" | grep -o 'set_window_geometry([0-9, ]*)' | tail -n 1 |
    tr -c '0-9\n' ' ')
  read -r bw bh < <(grep -- ' -> ' "$log" |
    grep -o 'create_buffer(new id wl_buffer[@#][0-9]*, 0, [0-9]*, [0-9]*' | tail -n 1 |
    awk -F', ' '{ print $3, $4 }')
  [ -n "$gw" ] && [ -n "$bw" ] &&
    [ "$bw" = "$(awk -v v="$gw" -v s="$scale" 'BEGIN { print int(v * s + 0.5) }')" ] &&
    [ "$bh" = "$(awk -v v="$gh" -v s="$scale" 'BEGIN { print int(v * s + 0.5) }')" ]
}

check_scale() {
  local scale=$1 log requests last_min last_max geometry gw gh bw bh want_w want_h place detail
  start_sway "$scale"
  log=$work_dir/program-$scale.out
  WAYLAND_DEBUG=1 QT_QPA_PLATFORM=wayland LC_ALL=fr_FR.UTF-8 LANGUAGE= "$BILAN" >"$log" 2>&1 &
  program_pid=$!
  pids_to_stop+=("$program_pid")
  wait_for 15 sh -c "swaymsg -t get_tree | grep -q '\"app_id\": \"$app_id\"'" ||
    fail "scale $scale: no window $app_id in sway's tree: $(tail -n 5 "$log")"
  wait_for 10 grep -q 'create_buffer(new id wl_buffer' "$log" || fail "scale $scale: nothing drawn"
  # The first buffer may come before sway's preferred scale has reached the
  # program (a loaded machine): wait, bounded, for a buffer of the window's
  # size at this scale; the checks below say what was there if none came.
  wait_for 15 buffer_fits_scale "$log" "$scale" || true
  requests=$(grep -- ' -> ' "$log")

  # Fixed at the stored inside size, or at the window geometry as Qt 6.8 sends
  # it after that; here sway draws the frame, so both are 914 x 449.
  geometry=$(grep -o 'set_window_geometry([0-9, ]*)' <<<"$requests" | tail -n 1 | tr -c '0-9\n' ' ')
  read -r _ _ gw gh <<<"$geometry"
  expect_fixed_size "$requests" "$scale" "$gw" "$gh"

  read -r bw bh < <(grep -o 'create_buffer(new id wl_buffer[@#][0-9]*, 0, [0-9]*, [0-9]*' <<<"$requests" |
    tail -n 1 | awk -F', ' '{ print $3, $4 }')
  want_w=$(awk -v v="$gw" -v s="$scale" 'BEGIN { print int(v * s + 0.5) }')
  want_h=$(awk -v v="$gh" -v s="$scale" 'BEGIN { print int(v * s + 0.5) }')
  [ "$bw" = "$want_w" ] && [ "$bh" = "$want_h" ] ||
    fail "scale $scale: buffer ${bw}x${bh} for a window of ${gw}x${gh}, expected ${want_w}x${want_h}"
  if [ "$fractional" = yes ]; then
    local preferred
    preferred=$(awk -v s="$scale" 'BEGIN { print int(s * 120 + 0.5) }')
    grep -q "wp_fractional_scale_v1[@#][0-9]*\.preferred_scale($preferred)" "$log" ||
      fail "scale $scale: sway's preferred scale $preferred/120 never reached the program"
    grep -q 'wp_fractional_scale_manager_v1[@#][0-9]*\.get_fractional_scale' <<<"$requests" ||
      fail "scale $scale: the program did not take the fractional scale"
    grep -q "wp_viewport[@#][0-9]*\.set_destination($gw, $gh)" <<<"$requests" ||
      fail "scale $scale: no viewport of ${gw}x${gh}: $(grep -o 'set_destination([^)]*)' <<<"$requests" | tail -n 1)"
    if grep -q 'set_buffer_scale([02-9]' <<<"$requests"; then
      fail "scale $scale: a buffer scale besides the viewport: $(grep -o 'set_buffer_scale([0-9]*)' <<<"$requests" | sort -u | tr '\n' ' ')"
    fi
    detail="viewport ${gw}x${gh}, no buffer scale"
  else
    if [ "$scale" != 1 ]; then
      grep -q "set_buffer_scale($scale)" <<<"$requests" || fail "scale $scale: no buffer scale $scale"
    fi
    detail="buffer scale $scale"
  fi

  # On a whole output pixel at every scale used here (20 x 1.25 = 25), and
  # inside the output at 2 (960 x 540 logical).
  swaymsg "[app_id=\"$app_id\"] move position 20 20" >/dev/null || fail "scale $scale: swaymsg move failed"
  local tree=$work_dir/tree-$scale.json
  wait_for 5 sh -c "swaymsg -t get_tree >'$tree' && [ \"\$('$check' place '$tree' $app_id)\" = '20 20 914 449' ]" ||
    fail "scale $scale: the window's inside in sway's tree is $("$check" place "$tree" "$app_id" 2>&1)," \
      "expected 20 20 914 449"
  # Shot again, a bounded number of times, until sway has shown the window
  # at its new place.
  local out tries=0
  until grim "$work_dir/shot-$scale.png" &&
    out=$("$check" pictures "$work_dir/shot-$scale.png" "$scale" 20 20); do
    tries=$((tries + 1))
    if [ "$tries" -ge 20 ]; then
      echo "$out" >&2
      fail "scale $scale: the pictures differ from their JPEGs"
    fi
    sleep 0.25
  done
  sed 's/^/   /' <<<"$out"
  rows+=("$(printf '%-5s %4dx%-4d  %-34s %d' "$scale" "$bw" "$bh" "$detail" \
    "$(awk '{ n += $3 } END { print n }' <<<"$out")")")
  note "scale $scale: window ${gw}x${gh} logical, fixed by $last_min, buffer ${bw}x${bh}, $detail"

  kill -TERM "$program_pid"
  expect_exit 10 0
  kill "$sway_pid"
  wait "$sway_pid" 2>/dev/null || true
}

for scale in "${scales[@]}"; do check_scale "$scale"; done
echo "scale buffer     how                                 picture pixels differing"
printf '%s\n' "${rows[@]}"
echo "PASS"
