#!/usr/bin/env bash
# Installs what Bilan needs on Debian 12 (bookworm) or Debian 13 (trixie).
# Idempotent and quick when everything is already there; uses sudo only when
# not root.
#
#   tools/setup.sh --run    building and running the program (tools/run.sh):
#                           packages and the Orbitron caption face
#   tools/setup.sh --test   that, plus the tests, benchmarks, sanitizer, fuzzing,
#                           cross-build and packaging tools and the French and
#                           English locales (tools/test.sh); the default
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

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

# Every package name below exists, unversioned, on both releases; another
# release may lack some, so say which one this is before apt does.
release=$(. /etc/os-release 2>/dev/null && echo "${ID:-unknown} ${VERSION_CODENAME:-}")
case "$release" in
  "debian bookworm" | "debian trixie") ;;
  *)
    name=$(. /etc/os-release 2>/dev/null && echo "${PRETTY_NAME:-}")
    echo "setup: this machine runs ${name:-an unknown system} ($release); the set-up knows" >&2
    echo "setup: Debian 12 (bookworm) and Debian 13 (trixie) only" >&2
    exit 1
    ;;
esac

# Building and running the program: the compiler, CMake, Qt, libjpeg, XCB,
# the window's base face, Qt's own French texts and its Wayland plugin; file
# lets cpack work out the package's library dependencies.
run_packages=(
  build-essential cmake ninja-build pkg-config git file
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  libjpeg-dev
  fonts-dejavu-core qt6-translations-l10n qt6-wayland
)

# Everything else the test suite, the benchmarks and the checks use. Clang is
# the release's default one (14 on Debian 12, 19 on Debian 13), with its
# sanitizer and fuzzer libraries; debootstrap makes the fresh root of
# tools/test-in-root.sh.
test_packages=(
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick openbox xclip wmctrl
  weston sway grim qt6ct
  locales
  clang libclang-rt-dev g++-aarch64-linux-gnu qemu-user
  desktop-file-utils appstream dpkg-dev fakeroot groff-base lintian clang-format
  at-spi2-core dbus-x11 libglib2.0-bin
  valgrind
  debootstrap
)

packages=("${run_packages[@]}")
if [ "$mode" = test ]; then packages+=("${test_packages[@]}"); fi

# npm fetches the caption face; a machine may already have its own Node.js,
# which conflicts with Debian's npm package.
if ! command -v npm >/dev/null 2>&1; then packages+=(npm); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The decimal mark tests read the real system locales; the locale matrix starts
# the window in a locale of every language of which Qt ships a catalogue.
if [ "$mode" = test ]; then
  need_locales=()
  for l in $({ printf "%s\n" fr_FR.UTF-8 en_US.UTF-8; bash "$here/tools/toolkit-locales.sh"; } | sort -u); do
    short=$(echo "$l" | sed 's/UTF-8/utf8/')
    if ! locale -a 2>/dev/null | grep -qx "$short"; then need_locales+=("$l"); fi
  done
  if [ ${#need_locales[@]} -gt 0 ]; then
    for l in "${need_locales[@]}"; do
      if ! grep -q "^$l UTF-8" /etc/locale.gen 2>/dev/null; then
        echo "$l UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
      fi
    done
    "${as_root[@]}" locale-gen >/dev/null
  fi
fi

# Orbitron Bold (SIL Open Font License) for the captions, from one exact
# release, checked against the digest of the file that release holds: a
# change upstream must not change the program unnoticed. Never committed; the
# build embeds it when present and uses a substitute face without it.
face_package=@expo-google-fonts/orbitron@0.4.2
face_sha256=69403fffca24d8e5d3c588f89fdc832ed75b9e9d3176850b96ce23b27aeebbb2
font_dir="$here/third_party/fonts"
font="$font_dir/Orbitron_700Bold.ttf"
if [ -s "$font" ] && ! echo "$face_sha256  $font" | sha256sum -c --status; then
  echo "setup: $font is not the pinned caption face (SHA-256 differs); replacing it" >&2
  rm -f "$font"
fi
if [ ! -s "$font" ]; then
  tmp=$(mktemp -d)
  if (cd "$tmp" && npm pack --silent "$face_package" >/dev/null 2>&1) &&
    tar -xzf "$tmp"/*.tgz -C "$tmp" && [ -f "$tmp/package/700Bold/Orbitron_700Bold.ttf" ]; then
    src=$tmp/package/700Bold/Orbitron_700Bold.ttf
    got=$(sha256sum "$src" | cut -d' ' -f1)
    if [ "$got" = "$face_sha256" ]; then
      mkdir -p "$font_dir"
      cp "$tmp"/package/LICENSE* "$font_dir/"
      cp "$src" "$font"
    else
      echo "setup: the caption face in $face_package has SHA-256 $got," >&2
      echo "setup: not the pinned $face_sha256; it is NOT installed and the" >&2
      echo "setup: captions will use a substitute face" >&2
    fi
  else
    echo "setup: $face_package could not be fetched; the captions will use a substitute face" >&2
  fi
  rm -rf "$tmp"
fi
echo "setup ($mode): ready"
