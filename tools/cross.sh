#!/usr/bin/env bash
# Builds Bilan for another Debian architecture on this x86-64 Debian machine
# and runs it: under qemu-user, or directly for i386, whose programs an
# x86-64 kernel runs itself. Extended is the x87 format on i386 and the
# software arithmetic on every other one.
#
#   tools/cross.sh ARCH             the whole suite of ARCH, with Debian's
#                                   multiarch Qt and libjpeg of ARCH: every test
#                                   of the build, and bilan-calcul against this
#                                   machine's on 10,000 argument pairs
#   tools/cross.sh ARCH --ci        the window part CI runs: the programs, the
#                                   calculation, run-time, software arithmetic
#                                   and command-line tests, the window's first
#                                   frame against docs/screenshot.png, one "="
#                                   in the real window, and 1,000 pairs
#   tools/cross.sh ARCH --core      what needs no Qt: the calculation, run-time,
#                                   software arithmetic and command-line tests
#                                   and BILAN_CROSS_PAIRS pairs (1,000), built
#                                   against the cross compiler's own C library,
#                                   so no package of ARCH is installed at all
#   tools/cross.sh ARCH --install-root
#                                   the package of ARCH, cross-built from the
#                                   source package by dpkg-buildpackage -a ARCH
#                                   -Pcross,nocheck, installed with apt in an
#                                   emulated root of ARCH (made once with
#                                   debootstrap under ${BILAN_CROSS_ROOTS:-/var/tmp/cross-roots},
#                                   kept for the next run), and bilan-calcul run there
#
# ARCH: arm64 armhf armel i386 ppc64el s390x mips64el riscv64. The build folder
# is build-ARCH/ (build-ARCH-core/ for --core; BILAN_CROSS_BUILD names
# another); this machine's reference bilan-calcul is built once in
# build-cross-host/ for every architecture. Installs what it needs first, as
# tools/setup.sh does (nothing when all is there; never removing a package).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

usage() {
  echo "usage: tools/cross.sh arm64|armhf|armel|i386|ppc64el|s390x|mips64el|riscv64 [--ci | --core | --install-root]" >&2
  exit 2
}
arch=${1:-}
case "$arch" in
  arm64 | armhf | armel | i386 | ppc64el | s390x | mips64el | riscv64) ;;
  *) usage ;;
esac
mode=full
case "${2:-}" in
  "") ;;
  --ci) mode=ci ;;
  --core) mode=core ;;
  --install-root) mode=root ;;
  *) usage ;;
esac
if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
started=$(date +%s)
say() { echo "cross $arch ($(($(date +%s) - started)) s): $*"; }

# The native build's packages, Xvfb, locales and the caption face.
bash tools/setup.sh --test

# shellcheck source=tools/debian-family.sh
. tools/debian-family.sh
read -r _ system <<<"$(system_decision)"

# What dpkg knows of the architecture: the compiler's prefix, the multiarch
# folder, the processor and the byte order.
arch_value() { dpkg-architecture -a "$arch" -q "$1" 2>/dev/null; }
triplet=$(arch_value DEB_HOST_GNU_TYPE)
multiarch=$(arch_value DEB_HOST_MULTIARCH)
cpu=$(arch_value DEB_HOST_GNU_CPU)
endian=$(arch_value DEB_HOST_ARCH_ENDIAN)
host_multiarch=$(dpkg-architecture -q DEB_HOST_MULTIARCH)
case "$cpu" in
  i686) qemu= ;; # the x86-64 kernel runs i386 programs itself
  powerpc64le) qemu=qemu-ppc64le ;;
  *) qemu=qemu-$cpu ;;
esac

requirements=(
  "g++-$triplet" "the $arch cross compiler"
  "googletest" "GoogleTest's sources, built for $arch with the tests"
)
[ -z "$qemu" ] || requirements+=(
  "qemu-user" "running the $arch tests (ctest's emulator)"
  "qemu-user-static" "running $arch programs directly, through binfmt_misc"
  "binfmt-support" "running $arch programs directly, through binfmt_misc"
)
# The window's libraries come from the same archive as the native ones, as
# Debian's multiarch packages of the very same versions.
[ "$mode" = core ] || requirements+=(
  "qt6-base-dev:$arch" "Qt 6 Widgets for $arch"
  "qt6-wayland:$arch" "the $arch window on Wayland"
  "libgl-dev:$arch" "Qt's OpenGL headers for $arch"
  "libxcb1-dev:$arch" "reading the resolution on X11, for $arch"
  "libjpeg-dev:$arch" "decoding the pictures, for $arch"
)
[ "$mode" != full ] || requirements+=("libbenchmark-dev:$arch" "the benchmarks, for $arch")
added_arch=no
if [ "$mode" != core ] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
  "${as_root[@]}" dpkg --add-architecture "$arch"
  added_arch=yes
fi
status=0
install_requirements "cross-$arch" "$system" "${requirements[@]}" || status=$?
if [ "$status" -ne 0 ]; then
  # Nothing of the architecture was installed: leave apt as it was.
  [ "$added_arch" = no ] || "${as_root[@]}" dpkg --remove-architecture "$arch" || true
  exit "$status"
fi
# The scripted tests start the programs directly: the kernel hands them to
# qemu (binfmt_misc). In a root, binfmt_misc is the kernel's, known once
# mounted there.
if [ -n "$qemu" ]; then
  [ -e /proc/sys/fs/binfmt_misc/register ] ||
    "${as_root[@]}" mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  [ -e "/proc/sys/fs/binfmt_misc/$qemu" ] || "${as_root[@]}" update-binfmts --enable "$qemu"
fi

if [ "$mode" = root ]; then
  release=$(. /etc/os-release && echo "$VERSION_CODENAME")
  root=${BILAN_CROSS_ROOTS:-/var/tmp/cross-roots}/$release-$arch
  # The package as Debian cross-builds it: from the source package, with the
  # Build-Depends of $arch (the build machine's where marked :native) and
  # the cross and nocheck profiles.
  work=${BILAN_CROSS_BUILD:-build-$arch-package}
  rm -rf "$work" && mkdir -p "$work"
  work=$(cd "$work" && pwd)
  bash tools/source-package.sh "$work/source" >/dev/null
  dpkg-source -x "$work"/source/bilan_*.dsc "$work/bilan" >/dev/null
  say "apt-get build-dep -a $arch -Pcross,nocheck"
  (cd "$work/bilan" && "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
    build-dep -y -qq --no-install-recommends -a "$arch" -P cross,nocheck . >"$work/build-dep.log" 2>&1) ||
    { tail -n 20 "$work/build-dep.log"; exit 1; }
  say "dpkg-buildpackage -a $arch -Pcross,nocheck"
  (cd "$work/bilan" && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage -a "$arch" -Pcross,nocheck \
    -b -us -uc >"$work/build.log" 2>&1) || { tail -n 40 "$work/build.log"; exit 1; }
  deb=$(ls "$work"/bilan_*_"$arch".deb)
  say "built $(basename "$deb"): $(dpkg-deb -f "$deb" Architecture), $(grep -cE 'warning:' "$work/build.log" || true) warnings"
  # debootstrap removes its own folder in the root when it has finished.
  if [ ! -x "$root/usr/bin/apt-get" ] || [ -d "$root/debootstrap" ]; then
    say "making a $arch $release root in $root (emulated: several minutes)"
    "${as_root[@]}" rm -rf "$root"
    "${as_root[@]}" mkdir -p "$(dirname "$root")"
    "${as_root[@]}" debootstrap --arch="$arch" --variant=minbase "$release" "$root" \
      http://deb.debian.org/debian >"$root.debootstrap.log" 2>&1 ||
      { tail -n 20 "$root.debootstrap.log"; exit 1; }
  fi
  "${as_root[@]}" cp /etc/resolv.conf "$root/etc/resolv.conf"
  "${as_root[@]}" cp "$deb" "$root/tmp/"
  "${as_root[@]}" mount -t proc proc "$root/proc"
  trap '"${as_root[@]}" umount "$root/proc"' EXIT
  say "apt-get install ./$(basename "$deb") in the $arch root"
  "${as_root[@]}" chroot "$root" env DEBIAN_FRONTEND=noninteractive sh -c \
    "apt-get update -qq && apt-get install -y -qq --no-install-recommends /tmp/$(basename "$deb") >/tmp/apt.log 2>&1 || { tail -n 20 /tmp/apt.log; exit 1; }"
  "${as_root[@]}" chroot "$root" dpkg-query -W -f='${Package} ${Version} ${Architecture}\n' bilan
  "${as_root[@]}" chroot "$root" uname -m
  expected=$'749.5\n17988\n6565620\n6.56562'
  got=$("${as_root[@]}" chroot "$root" env LC_ALL=C.UTF-8 bilan-calcul 1000 250.5)
  echo "$got"
  [ "$got" = "$expected" ] || { echo "cross $arch: bilan-calcul printed other results" >&2; exit 1; }
  say "the package installs and computes in the $arch root"
  exit 0
fi

jobs=2
if [ "$mode" = core ]; then
  build=${BILAN_CROSS_BUILD:-build-$arch-core}
else
  build=${BILAN_CROSS_BUILD:-build-$arch}
fi
mkdir -p "$build"
build=$(cd "$build" && pwd)

# The toolchain file, made from what dpkg says of the architecture.
toolchain=$build/toolchain.cmake
{
  echo "# Made by tools/cross.sh for $arch."
  echo "set(CMAKE_SYSTEM_NAME Linux)"
  echo "set(CMAKE_SYSTEM_PROCESSOR $cpu)"
  echo "set(CMAKE_C_COMPILER $triplet-gcc)"
  echo "set(CMAKE_CXX_COMPILER $triplet-g++)"
  if [ "$mode" = core ]; then
    # The cross compiler's own C library, in /usr/$triplet: its programs name
    # its loader and find its libraries there, wherever they run.
    loader=$(cd "/usr/$triplet" && ls lib*/ld*.so.* | head -n 1)
    echo "set(CMAKE_EXE_LINKER_FLAGS_INIT \"-Wl,--dynamic-linker=/usr/$triplet/$loader -Wl,-rpath,/usr/$triplet/lib\")"
    echo "set(CMAKE_FIND_ROOT_PATH /usr/$triplet)"
    echo "set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu:-/usr/bin/env})"
  else
    # Qt's, libjpeg's and libxcb's multiarch packages of $arch; moc, uic and
    # rcc of this machine.
    echo "set(CMAKE_LIBRARY_ARCHITECTURE $multiarch)"
    echo "set(CMAKE_FIND_ROOT_PATH /usr/lib/$multiarch /usr)"
    echo "set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/$multiarch/pkgconfig:/usr/share/pkgconfig)"
    echo "set(QT_HOST_PATH /usr)"
    echo "set(QT_HOST_PATH_CMAKE_DIR /usr/lib/$host_multiarch/cmake)"
    if [ -n "$qemu" ]; then
      echo "set(CMAKE_CROSSCOMPILING_EMULATOR $qemu;-L;/)"
    else
      # The kernel runs them itself; without an emulator CMake would not run
      # the build's own tools (the icon's pixels) at all.
      echo "set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env)"
    fi
  fi
  echo "set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)"
} >"$toolchain.new"
cmp -s "$toolchain.new" "$toolchain" && rm "$toolchain.new" || mv "$toolchain.new" "$toolchain"

options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE="$toolchain"
  -DBILAN_GOOGLETEST_SOURCE=/usr/src/googletest)
case "$mode" in
  core) options+=(-DBILAN_GUI=OFF -DBILAN_BENCHMARKS=OFF) ;;
  ci) options+=(-DBILAN_BENCHMARKS=OFF) ;;
esac
cmake -S . -B "$build" -G Ninja "${options[@]}" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
if grep -q '^CMake Warning' "$build/configure.log"; then
  cat "$build/configure.log"
  exit 1
fi
case "$mode" in
  core) targets=(all) ;;
  ci)
    targets=(bilan bilan-calcul wide_uint_test runtime_tests soft_extended_test cli_tests
      form1_real_window_test window_compare)
    # Not built where long double cannot hold the tests' literals.
    ! ninja -C "$build" -t query calc_tests >/dev/null 2>&1 || targets+=(calc_tests)
    ;;
  *) targets=(all) ;;
esac
say "building ${targets[*]} for $arch"
cmake --build "$build" -j "$jobs" --target "${targets[@]}" 2>&1 | tee "$build/build.log"
# What the compiler, the linker or CMake warned about in this build; any
# warning fails the run, as on this machine.
warnings=$(grep -cE 'warning:|^CMake Warning' "$build/build.log" || true)
say "built, $warnings warnings"
[ "$warnings" = 0 ] || { grep -E 'warning:|^CMake Warning' "$build/build.log"; exit 1; }

# The reference: bilan-calcul of this machine, and the comparer; one build
# for every architecture.
host=${BILAN_CROSS_HOST:-build-cross-host}
mkdir -p "$host"
cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBILAN_GUI=OFF -DBILAN_TESTS=OFF \
  -DBILAN_BENCHMARKS=OFF >"$host/configure.log" 2>&1 || { cat "$host/configure.log"; exit 1; }
cmake --build "$host" -j "$jobs" --target bilan-calcul >"$host/build.log" 2>&1 ||
  { cat "$host/build.log"; exit 1; }
if [ ! "$host/cli_compare" -nt tests/cross/cli_compare.cpp ] ||
  [ ! "$host/cli_compare" -nt tests/cli/run_program.cpp ]; then
  g++ -std=c++20 -O2 -Wall -Wextra -pthread -Itests/cli tests/cross/cli_compare.cpp \
    tests/cli/run_program.cpp -o "$host/cli_compare"
fi

program=$build/cli/bilan-calcul
machine=$(file -b "$program")
say "bilan-calcul is ${machine%%, BuildID*}"
# A big-endian program cannot read this machine's locale files: it gets its
# own, made for its byte order, through LOCPATH (glibc then reads only those).
if [ "$endian" = big ]; then
  locales=$build/locales
  mkdir -p "$locales"
  for locale in fr_FR en_US ps_AF; do
    [ -e "$locales/$locale.UTF-8/LC_NUMERIC" ] ||
      localedef --big-endian -i "$locale" -f UTF-8 "$locales/$locale.UTF-8" ||
      [ -e "$locales/$locale.UTF-8/LC_NUMERIC" ]
  done
  export LOCPATH=$locales
  # The comparer sets each run's environment itself; the program of this
  # machine must keep its own locale files.
  printf '#!/bin/sh\nLOCPATH=%s exec %s "$@"\n' "$locales" "$program" >"$build/bilan-calcul-locpath"
  chmod +x "$build/bilan-calcul-locpath"
  program=$build/bilan-calcul-locpath
fi
say "bilan-calcul 1000 250,5 on $arch:"
LC_ALL=fr_FR.UTF-8 "$program" 1000 250,5

# Tests the emulator itself cannot pass, each with what it gets wrong; they
# are left out under it and nowhere else.
left_out='^fuzz_'
if [ "$arch" = mips64el ]; then
  # qemu-mips64el 7.2 never clears the FPU's inexact flag: feclearexcept
  # leaves FCSR at 0x1004 even in a five-line C program.
  left_out+='|^FloatingPointEnvironment\.MaskedRoundToNearest$'
  say "left out under qemu: FloatingPointEnvironment.MaskedRoundToNearest (the emulated FPU keeps its inexact flag)"
fi

failed=0
case "$mode" in
  core | ci)
    for dir in tests/calc tests/runtime tests/soft tests/cli; do
      ctest --test-dir "$build/$dir" --output-on-failure -j "$jobs" -E "$left_out" || failed=1
    done
    ;;
esac
if [ "$mode" = ci ]; then
  ctest --test-dir "$build" --output-on-failure \
    -R '^(form1_real_window_test|stored_screenshot|e2e_calculation_run)$' || failed=1
elif [ "$mode" = full ]; then
  # e2e_focus_frame checks the window in qt6ct's darker palette: the program
  # of $arch would need qt6ct's plugin of $arch, and apt would remove the
  # native qt6ct to install it. It runs in a root of $arch (tools/test-in-root.sh --arch).
  ctest --test-dir "$build" --output-on-failure -j "$jobs" -E "$left_out|^e2e_focus_frame\$" || failed=1
fi

# The first frame, as the program of $arch drew it on Xvfb, against the
# x86-64 window of the README.
if [ "$mode" != core ]; then
  shot=$build/screenshots/main_window.png
  if [ -f "$shot" ]; then
    differing=$(compare -metric AE "$shot" docs/screenshot.png /dev/null 2>&1 || true)
    say "window pixels differing from docs/screenshot.png: $differing"
    [ "$differing" = 0 ] || failed=1
  else
    say "no screenshot of the $arch window"
    failed=1
  fi
fi

case "$mode" in
  full) pairs=10000 ;;
  core) pairs=${BILAN_CROSS_PAIRS:-1000} ;;
  *) pairs=1000 ;;
esac
say "bilan-calcul on $arch against this machine's, $pairs argument pairs"
(unset LOCPATH && "$host/cli_compare" "$host/cli/bilan-calcul" "$program" "$pairs") | tail -n 40 ||
  failed=1
say "done"
exit "$failed"
