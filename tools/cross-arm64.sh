#!/usr/bin/env bash
# Builds Bilan for 64-bit ARM on this x86-64 Debian machine (Debian's
# multiarch packages: the arm64 cross compiler, Qt and libjpeg; moc, uic and
# rcc stay native) into build-arm64/, and runs it under qemu-user with the
# arm64 libraries. There Extended is the software arithmetic.
#
#   tools/cross-arm64.sh        the whole arm64 suite: every test of the build
#                               under qemu, and bilan-calcul against this
#                               machine's on 10,000 argument pairs
#   tools/cross-arm64.sh --ci   the part that fits in CI: the program, the
#                               calculation, run-time, software arithmetic and
#                               command-line tests, the window's first frame
#                               against docs/screenshot.png, one "=" in the
#                               real window, and 1,000 argument pairs
#   tools/cross-arm64.sh --install-root
#                               the arm64 package, installed with apt in an
#                               emulated arm64 Debian root (made once with
#                               debootstrap under ${BILAN_ARM64_ROOTS:-/var/tmp/roots-arm64},
#                               kept for the next run), and bilan-calcul run there
#
# The build folder is build-arm64/ (BILAN_ARM64_BUILD names another).
# Installs what it needs first, as tools/setup.sh does (nothing when all is
# there; never removing a package to make room).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

mode=full
case "${1:-}" in
  "") ;;
  --ci) mode=ci ;;
  --install-root) mode=root ;;
  *)
    echo "usage: tools/cross-arm64.sh [--ci | --install-root]" >&2
    exit 2
    ;;
esac
if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
started=$(date +%s)
say() { echo "cross-arm64 ($(($(date +%s) - started)) s): $*"; }

# The native build's packages, Xvfb, locales and the caption face.
bash tools/setup.sh --test

# shellcheck source=tools/debian-family.sh
. tools/debian-family.sh
read -r _ system <<<"$(system_decision)"
# The arm64 libraries come from the same archive as the native ones, as
# Debian's multiarch packages of the very same versions.
cross_requirements=(
  "crossbuild-essential-arm64" "the arm64 cross compiler"
  "qemu-user" "running the arm64 tests (ctest's emulator)"
  "qemu-user-static" "running arm64 programs directly, through binfmt_misc"
  "binfmt-support" "running arm64 programs directly, through binfmt_misc"
  "qt6-base-dev:arm64" "Qt 6 Widgets for arm64"
  "qt6-wayland:arm64" "the arm64 window on Wayland"
  "libgl-dev:arm64" "Qt's OpenGL headers for arm64"
  "libxcb1-dev:arm64" "reading the resolution on X11, for arm64"
  "libjpeg-dev:arm64" "decoding the pictures, for arm64"
  "libgtest-dev:arm64" "the unit tests, for arm64"
  "libbenchmark-dev:arm64" "the benchmarks, for arm64"
)
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${as_root[@]}" dpkg --add-architecture arm64
fi
install_requirements cross-arm64 "$system" "${cross_requirements[@]}" || exit $?
# The e2e scripts start the arm64 programs directly: the kernel hands them to
# qemu (binfmt_misc), and their loader and libraries are the multiarch ones.
# In a root, binfmt_misc is the kernel's, known once mounted there.
[ -e /proc/sys/fs/binfmt_misc/register ] ||
  "${as_root[@]}" mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
[ -e /proc/sys/fs/binfmt_misc/qemu-aarch64 ] || "${as_root[@]}" update-binfmts --enable qemu-aarch64

jobs=2
build=${BILAN_ARM64_BUILD:-build-arm64}
host=$build/host
mkdir -p "$host"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=tools/aarch64-linux-gnu.cmake >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
if [ "$mode" = ci ]; then
  targets=(bilan bilan-calcul calc_tests runtime_tests soft_extended_test cli_tests
    form1_real_window_test window_compare)
else
  targets=(all)
fi
say "building ${targets[*]} for arm64"
cmake --build "$build" -j "$jobs" --target "${targets[@]}"
say "built"

if [ "$mode" = root ]; then
  release=$(. /etc/os-release && echo "$VERSION_CODENAME")
  root=${BILAN_ARM64_ROOTS:-/var/tmp/roots-arm64}/$release
  rm -rf "$build/packages"
  (cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
  deb=$(ls "$build"/packages/bilan_*_arm64.deb)
  # debootstrap removes its own folder in the root when it has finished.
  if [ ! -x "$root/usr/bin/apt-get" ] || [ -d "$root/debootstrap" ]; then
    say "making an arm64 $release root in $root (emulated: several minutes)"
    "${as_root[@]}" rm -rf "$root"
    "${as_root[@]}" mkdir -p "$(dirname "$root")"
    "${as_root[@]}" debootstrap --arch=arm64 --variant=minbase "$release" "$root" \
      http://deb.debian.org/debian >"$root.debootstrap.log" 2>&1 ||
      { tail -n 20 "$root.debootstrap.log"; exit 1; }
  fi
  "${as_root[@]}" cp /etc/resolv.conf "$root/etc/resolv.conf"
  "${as_root[@]}" cp "$deb" "$root/tmp/"
  "${as_root[@]}" mount -t proc proc "$root/proc"
  trap '"${as_root[@]}" umount "$root/proc"' EXIT
  say "apt-get install ./$(basename "$deb") in the arm64 root"
  "${as_root[@]}" chroot "$root" env DEBIAN_FRONTEND=noninteractive sh -c \
    "apt-get update -qq && apt-get install -y -qq --no-install-recommends /tmp/$(basename "$deb") >/tmp/apt.log 2>&1 || { tail -n 20 /tmp/apt.log; exit 1; }"
  "${as_root[@]}" chroot "$root" dpkg-query -W -f='${Package} ${Version} ${Architecture}\n' bilan
  "${as_root[@]}" chroot "$root" uname -m
  expected=$'749.5\n17988\n6565620\n6.56562'
  got=$("${as_root[@]}" chroot "$root" env LC_ALL=C.UTF-8 bilan-calcul 1000 250.5)
  echo "$got"
  [ "$got" = "$expected" ] || { echo "cross-arm64: bilan-calcul printed other results" >&2; exit 1; }
  say "the package installs and computes in the arm64 root"
  exit 0
fi

# The reference: bilan-calcul of this machine, and the comparer.
cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBILAN_TESTS=OFF \
  -DBILAN_BENCHMARKS=OFF >"$host/configure.log" 2>&1 || { cat "$host/configure.log"; exit 1; }
cmake --build "$host" -j "$jobs" --target bilan-calcul
if [ ! "$host/cli_compare" -nt tests/cross/cli_compare.cpp ] ||
  [ ! "$host/cli_compare" -nt tests/cli/run_program.cpp ]; then
  g++ -std=c++20 -O2 -Wall -Wextra -pthread -Itests/cli tests/cross/cli_compare.cpp \
    tests/cli/run_program.cpp -o "$host/cli_compare"
fi

file "$build/cli/bilan-calcul" | grep -q 'ARM aarch64' || { echo "not an arm64 build" >&2; exit 1; }
say "bilan-calcul 1000 250,5 on arm64:"
LC_ALL=fr_FR.UTF-8 "$build/cli/bilan-calcul" 1000 250,5

failed=0
if [ "$mode" = ci ]; then
  for dir in tests/calc tests/runtime tests/soft tests/cli; do
    ctest --test-dir "$build/$dir" --output-on-failure -j "$jobs" -E '^fuzz_' || failed=1
  done
  ctest --test-dir "$build" --output-on-failure \
    -R '^(form1_real_window_test|stored_screenshot|e2e_calculation_run)$' || failed=1
  pairs=1000
else
  # e2e_focus_frame checks the window in qt6ct's darker palette: the arm64
  # program would need qt6ct's arm64 plugin, and apt would remove the native
  # qt6ct to install it. It runs in an arm64 root (tools/test-in-root.sh --arch).
  ctest --test-dir "$build" --output-on-failure -j "$jobs" -E '^e2e_focus_frame$' || failed=1
  pairs=10000
fi

# The first frame, as the arm64 program drew it on Xvfb, against the x86-64
# window of the README.
shot=$build/screenshots/main_window.png
if [ -f "$shot" ]; then
  differing=$(compare -metric AE "$shot" docs/screenshot.png /dev/null 2>&1 || true)
  say "window pixels differing from docs/screenshot.png: $differing"
  [ "$differing" = 0 ] || failed=1
else
  say "no screenshot of the arm64 window"
  failed=1
fi

say "bilan-calcul on arm64 against this machine's, $pairs argument pairs"
"$host/cli_compare" "$host/cli/bilan-calcul" "$build/cli/bilan-calcul" "$pairs" | tail -n 40 ||
  failed=1
say "done"
exit "$failed"
