#!/usr/bin/env bash
# The real program in every language of which Qt ships its own catalogue on
# this machine (plus C.UTF-8 and a locale that does not exist), each with a
# usual territory, on one X server with a window manager. For each locale,
# checked from outside against the window started in French:
#   - the same inside size at the same place, and the same pixels outside the
#     two input fields (whose alignment and reading order follow the locale);
#   - "=" on two numbers typed with the locale's decimal mark gives the four
#     results with that mark;
#   - "=" on an empty production field shows the French message in a box with
#     a button whose text is not empty (Qt's "OK" in that language), read on
#     the accessibility bus;
#   - for one left-to-right and one right-to-left language, the accessible
#     names of the six fields are their captions.
#
# Usage: locale_matrix.sh BILAN DEFINITION COMPARE TREE_SCRIPT [--right-to-left-only]
#   COMPARE is the window_compare checker, TREE_SCRIPT the accessibility tree
#   reader; XFT_DPI gives the desktop's resolution. With --right-to-left-only
#   only the languages whose catalogue turns Qt right to left are started
#   (after French). Run inside a D-Bus session (dbus-run-session).
BILAN=$1
FORM_DEFINITION=$2
compare=$3
tree=$4
only_rtl=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

mapfile -t toolkit < <(bash "$here/../../tools/toolkit-locales.sh" --direction)
[ "${#toolkit[@]}" -gt 0 ] || fail "no Qt catalogues (tools/toolkit-locales.sh)"

unknown_locale=zz_ZZ.UTF-8
rows=("fr_FR.UTF-8 ltr")
for row in "${toolkit[@]}"; do
  [ "${row%% *}" = fr_FR.UTF-8 ] && continue
  if [ "$only_rtl" = --right-to-left-only ] && [ "${row##* }" != rtl ]; then continue; fi
  rows+=("$row")
done
if [ "$only_rtl" != --right-to-left-only ]; then
  rows+=("C.UTF-8 ltr" "$unknown_locale ltr")
fi

# The mark the program must use: the locale's radix character when it is one
# byte, else "."; "." too in a locale that does not exist (the C locale).
decimal_mark() {
  local mark
  mark=$(LC_ALL=$1 locale decimal_point 2>/dev/null || true)
  [ "$(printf '%s' "$mark" | wc -c)" -eq 1 ] || mark=.
  printf '%s' "$mark"
}

# The error box as the accessibility bus shows it: the "role|name|text" lines
# from the box (an alert) on, once its button is there.
read_box() {
  local tree_now box_lines=""
  for _ in $(seq 20); do
    tree_now=$(bash "$tree" 2>/dev/null || true)
    box_lines=$(sed -n '/^alert message|/,$p' <<<"$tree_now")
    grep -q '^push button|' <<<"$box_lines" && break
    sleep 0.25
  done
  printf '%s' "$box_lines"
}

# The six fields on the accessibility bus, "name|text" each.
accessible_fields() { bash "$tree" 2>/dev/null | sed -n 's/^text|//p'; }

check_accessibility() {
  local locale=$1 actual expected
  expected="Production W/H|
Consommation des pompes W/H|
Production nette|0,0
Production par jour|0,0
Production par an|0,0
conversion en megawatt|0,0"
  for _ in $(seq 20); do
    actual=$(accessible_fields || true)
    [ "$actual" = "$expected" ] && break
    sleep 0.25
  done
  [ "$actual" = "$expected" ] || fail "$locale: accessible fields:
$actual
expected:
$expected"
  note "$locale: the six fields are named after their captions on the accessibility bus"
}

shots=$work_dir/shots
mkdir -p "$shots"
export XDG_RUNTIME_DIR=$work_dir/runtime  # the accessibility bus puts its socket there
mkdir -m 700 "$XDG_RUNTIME_DIR"

start_display
# The accessibility bus is started by the session bus, with the session bus's
# environment: without these it would put its socket in a folder that every
# test's session shares.
dbus-update-activation-environment XDG_RUNTIME_DIR DISPLAY || fail "the session bus did not take the environment"
: >"$work_dir/results"

check_locale() {
  local locale=$1 direction=$2 mark main m place shot box text button
  mark=$(decimal_mark "$locale")
  # The pointer away from the window, so that no button shows its hover look.
  xdotool mousemove 0 0
  PROGRAM_LOCALE=$locale QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_program
  echo "$program_pid" >"$work_dir/program.pid"
  main=$(find_window Calcul 15) || fail "$locale: no window titled Calcul"
  wait_settled "$main" || fail "$locale: the window does not stand still"
  m=$(window_scale "$main")

  # Same inside at the same place.
  place=$(xwininfo -id "$main" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }')
  # (Each row runs in a subshell: the French row leaves its figures in files.)
  [ "$locale" != fr_FR.UTF-8 ] || echo "$place" >"$work_dir/reference.place"
  [ "$place" = "$(cat "$work_dir/reference.place")" ] ||
    fail "$locale: inside $place, in French $(cat "$work_dir/reference.place")"

  # Same pixels outside the two input fields, once the window has drawn.
  shot=$shots/$locale.png
  if [ "$locale" = fr_FR.UTF-8 ]; then
    sleep 0.5
    import -window "$main" "$shot"
  else
    for _ in $(seq 10); do
      import -window "$main" "$shot"
      "$compare" "$shots/fr_FR.UTF-8.png" "$shot" "$m" "$(control_rect Edit1 | tr ' ' ,)" \
        "$(control_rect Edit2 | tr ' ' ,)" >"$work_dir/compare.out" 2>&1 && break
      sleep 0.3
    done
    grep -q "^same pixels" "$work_dir/compare.out" ||
      fail "$locale: the window differs from the French one: $(tail -n 1 "$work_dir/compare.out")"
  fi

  case "$locale" in
    de_DE.UTF-8 | he_IL.UTF-8) check_accessibility "$locale" ;;
  esac

  # A calculation with the locale's decimal mark.
  type_into "$main" Edit1 "1000"
  type_into "$main" Edit2 "250${mark}5"
  click_control "$main" Button1
  expect_field "$main" Edit3 "749${mark}5" >/dev/null
  expect_field "$main" Edit4 "17988" >/dev/null
  expect_field "$main" Edit5 "6565620" >/dev/null
  expect_field "$main" Edit6 "6${mark}56562" >/dev/null

  # The error box speaks French whatever the locale; only Qt's button follows it.
  type_into "$main" Edit1 ""
  click_control "$main" Button1
  box=$(find_window bilan 10) || fail "$locale: no error box captioned bilan"
  text=$(read_box)
  grep -qxF "label|'' n'est pas une valeur en virgule flottante correcte.|" <<<"$text" ||
    fail "$locale: the box reads: $text"
  button=$(sed -n 's/^push button|\(.*\)|$/\1/p' <<<"$text" | head -n 1)
  [ -n "$button" ] || fail "$locale: the box's button has no name: $text"
  xdotool windowactivate --sync "$box"
  wait_for 5 has_focus "$box" || fail "$locale: the error box does not get the focus"
  xdotool key Return
  wait_for 5 no_visible_window bilan || fail "$locale: the box did not close on Enter"

  wmctrl -c Calcul
  expect_exit 10 0 >/dev/null
  echo "$locale ${XFT_DPI:-96} $direction '$mark' '$button' pass" >>"$work_dir/results"
  note "$locale (${XFT_DPI:-96} dpi, $direction): window as in French, results with '$mark', box in French with '$button'"
}

# Every row runs, so that a fault shows in exactly the locales it reaches; a
# failed row's program is ended before the next one starts.
failed=0
for row in "${rows[@]}"; do
  read -r locale direction <<<"$row"
  # (Outside a condition, so that errors still end the row's subshell.)
  set +e
  (
    set -e
    if [ "$locale" != "$unknown_locale" ] && [ "$locale" != C.UTF-8 ]; then
      # grep reads the whole list (locales-all makes it long): stopping early
      # would end locale -a by SIGPIPE, a failure under pipefail.
      locale -a | grep -x "${locale/UTF-8/utf8}" >/dev/null || fail "locale $locale is not generated (tools/setup.sh --test)"
    fi
    check_locale "$locale" "$direction"
  )
  status=$?
  set -e
  [ "$status" -ne 0 ] || continue
  failed=$((failed + 1))
  echo "$locale ${XFT_DPI:-96} $direction - - FAIL" >>"$work_dir/results"
  if [ -s "$work_dir/program.pid" ]; then
    kill "$(cat "$work_dir/program.pid")" 2>/dev/null || true
    wait_for 5 sh -c "! kill -0 $(cat "$work_dir/program.pid")" || true
  fi
  [ "$locale" != fr_FR.UTF-8 ] || break  # no reference to compare with
done

echo "locale dpi direction decimal-mark button result"
cat "$work_dir/results"
[ "$failed" -eq 0 ] || fail "$failed of ${#rows[@]} locales failed"
echo "PASS"
