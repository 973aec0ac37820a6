#!/usr/bin/env bash
# The real program on a Wayland desktop announced by WAYLAND_DISPLAY alone (no
# DISPLAY, no session type, no QT_QPA_PLATFORM), as Qt itself would start
# there: it opens its window "Calcul" on a headless weston and draws it. Then
# the same start with nothing reachable: one French line naming what was
# tried, status 1.
# Usage: wayland_start.sh <bilan>
BILAN=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"

start_weston 1
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0" \
  env -u DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE -u WAYLAND_SOCKET LC_ALL=fr_FR.UTF-8 \
  "$BILAN" >"$work_dir/program.out" 2>&1 &
program_pid=$!
wait_for 15 wayland_has_title Calcul || fail "no window titled Calcul on the compositor"
wait_for 10 wayland_has_drawn || fail "the window was never drawn"
sleep 0.5
kill -0 "$program_pid" 2>/dev/null || fail "the program ended on its own"
note "window Calcul shown on Wayland"
# The end of the session ends it as on X11.
kill -TERM "$program_pid"
expect_exit 10 0

# Nothing reachable: a Wayland socket that nobody serves, and no X display.
set +e
env -u DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE -u WAYLAND_SOCKET \
  WAYLAND_DISPLAY=personne LC_ALL=fr_FR.UTF-8 "$BILAN" >"$work_dir/refusal.out" 2>"$work_dir/refusal.err"
status=$?
set -e
expected="bilan : aucun affichage graphique n'est disponible (Wayland : aucun serveur n'écoute sur « $XDG_RUNTIME_DIR/personne » ; X11 : la variable DISPLAY n'est pas définie)."
[ "$status" -eq 1 ] || fail "nothing reachable: status $status"
[ "$(cat "$work_dir/refusal.err")" = "$expected" ] || fail "nothing reachable: '$(cat "$work_dir/refusal.err")'"
[ ! -s "$work_dir/refusal.out" ] || fail "nothing reachable: output '$(cat "$work_dir/refusal.out")'"
note "refused: $expected"
echo "PASS"
