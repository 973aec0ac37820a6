#!/usr/bin/env bash
# The real program on a Wayland compositor (headless weston, drawing with
# pixman) in French, then in a locale of every language whose Qt catalogue
# turns Qt right to left: each window, cut out of the compositor's screenshot,
# has the French window's pixels outside the two input fields.
# Usage: locale_wayland.sh BILAN DEFINITION COMPARE
BILAN=$1
FORM_DEFINITION=$2
compare=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/wayland_lib.sh"
command -v weston-screenshooter >/dev/null || fail "missing weston-screenshooter"

mapfile -t rtl < <(bash "$here/../../tools/toolkit-locales.sh" --direction | awk '$2 == "rtl" { print $1 }')
[ "${#rtl[@]}" -gt 0 ] || fail "no right-to-left catalogue among Qt's"

# Shows the window in locale $1 on a fresh compositor and leaves its
# screenshot in $work_dir/$1.png.
shoot() {
  local locale=$1 dir=$work_dir/shot-$1
  WESTON_SCREENSHOTS=1 start_weston 1
  QT_QPA_PLATFORM=wayland LC_ALL=$locale LANGUAGE= "$BILAN" >"$work_dir/program.out" 2>&1 &
  program_pid=$!
  wait_for 15 wayland_has_title Calcul || fail "$locale: no window titled Calcul"
  wait_for 10 wayland_has_drawn || fail "$locale: the window was never drawn"
  # A slow client (an emulated one) may show the window's inside seconds after
  # its first frame: shoot again until the inside is there, for up to 30 s.
  local tries=0
  while :; do
    sleep 1
    rm -rf "$dir"
    mkdir -p "$dir"
    (cd "$dir" && weston-screenshooter >/dev/null 2>&1) || fail "$locale: weston-screenshooter failed"
    "$compare" --locate "$dir"/*.png "$dir"/*.png 13 >/dev/null 2>&1 && break
    tries=$((tries + 1))
    [ "$tries" -lt 30 ] || break
  done
  mv "$dir"/*.png "$work_dir/$locale.png" || fail "$locale: no screenshot"
  kill -TERM "$program_pid"
  expect_exit 10 0 >/dev/null
  kill "$weston_pid"
  wait "$weston_pid" 2>/dev/null || true
}

shoot fr_FR.UTF-8
failed=0
for locale in "${rtl[@]}"; do
  shoot "$locale"
  if "$compare" --locate "$work_dir/fr_FR.UTF-8.png" "$work_dir/$locale.png" 13 \
    "$(control_rect Edit1 | tr ' ' ,)" "$(control_rect Edit2 | tr ' ' ,)" >"$work_dir/compare.out" 2>&1; then
    note "$locale on Wayland: $(tail -n 1 "$work_dir/compare.out")"
  else
    echo "FAIL: $locale on Wayland: $(cat "$work_dir/compare.out")" >&2
    failed=$((failed + 1))
  fi
done
[ "$failed" -eq 0 ] || fail "$failed of ${#rtl[@]} right-to-left locales differ from French on Wayland"
echo "PASS"
