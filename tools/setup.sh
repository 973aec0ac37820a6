#!/usr/bin/env bash
# Installs what Bilan needs on a Debian-family system (Debian, Ubuntu and
# their derivatives), choosing each package by what the system's archive
# offers. Idempotent and quick when everything is already there; uses sudo
# only when not root.
#
#   tools/setup.sh --run    building and running the program (tools/run.sh):
#                           packages and the Orbitron caption face
#   tools/setup.sh --test   that, plus the tests, benchmarks, sanitizer, fuzzing,
#                           cross-build and packaging tools and the locales
#                           the tests read (tools/test.sh); the default
#
# Exit status: 0 when everything is in place; 1 when a package cannot be had
# (each one is named with what it is for) or the system is not Debian-family
# (what the build needs is printed in neutral terms); 75 when apt could not
# reach the archive or install the packages together (a transition in Debian
# testing does that for a while): trying again later may work.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=tools/debian-family.sh
. "$here/tools/debian-family.sh"

mode=test
case "${1:-}" in
  --run) mode=run ;;
  --test | "") mode=test ;;
  *)
    echo "usage: tools/setup.sh [--run | --test]" >&2
    exit 2
    ;;
esac

if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi

# BILAN_OS_RELEASE names another os-release file to decide by (the tests).
read -r verdict system <<<"$(system_decision "${BILAN_OS_RELEASE:-}")"
case "$verdict" in
  tested) ;;
  untested)
    echo "setup: $system has not been tried (tried: $tested_names); going on with what its archive offers" >&2
    ;;
  *)
    echo "setup: $system is not a Debian-family system; this set-up installs with apt only." >&2
    echo "setup: install these with your system's own packages, then build as docs/CONTRIBUTING.md says:" >&2
    neutral_requirements >&2
    exit 1
    ;;
esac

# What the build needs is debian/control's Build-Depends, installed first
# (without the build-time tests' packages for --run). These lists add what
# running the program and the whole test suite need beyond them:
# "name[|alternative...][>=minimum version]", then what it is for. The first
# alternative already installed, else the first the archive offers, is taken.
run_requirements=(
  "build-essential" "the C++ compiler"
  "fonts-dejavu-core" "the window's base face"
  "qt6-translations-l10n" "Qt's own texts in French (menus, buttons)"
  "qt6-wayland" "opening the window on Wayland"
)
test_requirements=(
  "libbenchmark-dev" "the benchmarks"
  "xauth" "the real window on an X server"
  "xdotool" "typing and clicking in the real window"
  "x11-utils" "reading the real window's geometry (xwininfo, xprop)"
  "x11-xserver-utils" "the resolution tests (xrdb)"
  "imagemagick" "screenshots of the real window"
  "openbox" "a window manager for the real window"
  "xclip" "reading results back through the clipboard"
  "wmctrl" "maximising and minimising the real window"
  "weston" "the real window on Wayland"
  "sway" "the real window on a wlroots compositor, at fractional scales"
  "grim" "screenshots of that compositor's output"
  "qt6ct" "a dark colour scheme for the real window"
  "locales" "the decimal mark tests' system locales"
  "clang" "the fuzzing and sanitizer builds"
  "libclang-rt-dev|libclang-rt-14-dev" "Clang's sanitizer and libFuzzer run-times"
  "dpkg-dev" "building the Debian source package"
  "clang-format" "the format check"
  "at-spi2-core" "the accessibility tests"
  "dbus-x11" "the accessibility tests (dbus-launch)"
  "libglib2.0-bin" "the accessibility tests (gdbus)"
  "valgrind" "the instruction counts of the benchmarks"
  "debootstrap" "tools/test-in-root.sh and tools/package-in-root.sh, fresh roots of other releases"
)

requirements=("${run_requirements[@]}")
if [ "$mode" = test ]; then requirements+=("${test_requirements[@]}"); fi
# npm fetches the caption face; a machine may already have its own Node.js,
# which conflicts with Debian's npm package.
if ! command -v npm >/dev/null 2>&1; then requirements+=("npm" "fetching the caption face"); fi

if [ "$mode" = run ]; then profiles=nocheck; else profiles=""; fi
install_build_dependencies setup "$system" "$here" "$profiles" || exit $?
install_requirements setup "$system" "${requirements[@]}" || exit $?

# The decimal mark tests read the real system locales; the locale matrix starts
# the window in a locale of every language of which Qt ships a catalogue.
if [ "$mode" = test ]; then
  need_locales=()
  for l in $({ printf "%s\n" fr_FR.UTF-8 en_US.UTF-8; bash "$here/tools/toolkit-locales.sh"; } | sort -u); do
    short=$(echo "$l" | sed 's/UTF-8/utf8/')
    # The whole list is read: an early grep exit would fail the pipe (SIGPIPE).
    if ! locale -a 2>/dev/null | grep -x "$short" >/dev/null; then need_locales+=("$l"); fi
  done
  if [ ${#need_locales[@]} -gt 0 ]; then
    if [ -e /etc/locale.gen ] || [ ! -d /var/lib/locales/supported.d ]; then
      # Debian's locale-gen makes what /etc/locale.gen lists.
      for l in "${need_locales[@]}"; do
        if ! grep -q "^$l UTF-8" /etc/locale.gen 2>/dev/null; then
          echo "$l UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
        fi
      done
      "${as_root[@]}" locale-gen >/dev/null
    else
      # Ubuntu's takes the locales to add as its arguments.
      "${as_root[@]}" locale-gen "${need_locales[@]}" >/dev/null
    fi
  fi
fi

# Orbitron Bold (SIL Open Font License) for the captions, from one exact
# release, both files checked against third_party/fonts/SHA256SUMS: a change
# upstream must not change the program unnoticed. Never committed; the build
# embeds it when present and uses a substitute face without it.
face_package=@expo-google-fonts/orbitron@0.4.2
font_dir="$here/third_party/fonts"
face_files=(Orbitron_700Bold.ttf LICENSE_FONT)
face_in_place() { (cd "$1" && sha256sum -c --status --strict "$font_dir/SHA256SUMS") 2>/dev/null; }
if ! face_in_place "$font_dir"; then
  tmp=$(mktemp -d)
  if (cd "$tmp" && npm pack --silent "$face_package" >/dev/null 2>&1) &&
    tar -xzf "$tmp"/*.tgz -C "$tmp" && mkdir "$tmp/face" &&
    cp "$tmp/package/700Bold/Orbitron_700Bold.ttf" "$tmp/package/LICENSE_FONT" "$tmp/face/"; then
    if face_in_place "$tmp/face"; then
      for f in "${face_files[@]}"; do cp "$tmp/face/$f" "$font_dir/$f"; done
    else
      echo "setup: the caption face in $face_package is not the one third_party/fonts/SHA256SUMS" >&2
      echo "setup: pins; it is NOT installed and the captions will use a substitute face" >&2
      (cd "$tmp/face" && sha256sum "${face_files[@]}") | sed 's/^/setup:   /' >&2
    fi
  else
    echo "setup: $face_package could not be fetched; the captions will use a substitute face" >&2
  fi
  rm -rf "$tmp"
fi
echo "setup ($mode): ready"
