#!/usr/bin/env bash
# bilan --help and --version: French text on standard output, nothing on
# standard error, status 0, with no display at all. Any other option is
# ignored: the program goes on to start (here, to refuse for want of a display).
# Usage: help_version.sh <bilan>
set -euo pipefail
bilan=$1
version=$(sed -n 's/^project(bilan VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

run() {
  set +e
  env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
    LC_ALL=fr_FR.UTF-8 "$bilan" "$@" >"$out" 2>"$err"
  status=$?
  set -e
}
fail() { echo "FAIL: $*" >&2; echo "stdout: $(cat "$out")" >&2; echo "stderr: $(cat "$err")" >&2; exit 1; }

run --version
[ "$status" -eq 0 ] && [ ! -s "$err" ] || fail "--version: status $status"
[ "$(cat "$out")" = "bilan $version" ] || fail "--version"
echo "-- --version: $(cat "$out")"

for arguments in "--help" "--maximized --help" "--help --version"; do
  # shellcheck disable=SC2086
  run $arguments
  [ "$status" -eq 0 ] && [ ! -s "$err" ] || fail "$arguments: status $status"
  [ "$(head -n 1 "$out")" = "Usage : bilan [--maximized | --minimized]" ] || fail "$arguments"
  grep -qx "  --version    affiche la version et quitte" "$out" || fail "$arguments"
  grep -q "bilan énergétique" "$out" || fail "$arguments"
done
echo "-- --help: $(head -n 1 "$out")"

run --aide -v -h
[ "$status" -eq 1 ] && [ ! -s "$out" ] || fail "other options: status $status"
grep -q "aucun affichage graphique n'est disponible" "$err" || fail "other options"
echo "-- other options ignored: $(cat "$err")"
echo "PASS"
