#!/usr/bin/env bash
# Builds the Debian package from the build folder, checks its control data and
# file list, unpacks it into a scratch root and runs the calculation from there.
# Usage: check_debian_package.sh <build folder> [architecture]
# The architecture is the package's, dpkg's name for it; by default this
# machine's (a cross build names its target).
set -euo pipefail
build=$1
arch=${2:-$(dpkg --print-architecture)}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; exit 1; }
shopt -s nullglob
debs=("$scratch"/out/bilan_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one bilan_*.deb, found ${#debs[@]}" >&2; exit 1; }
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = bilan ] || fail "package name is not bilan"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "wrong architecture"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Computed by dpkg-shlibdeps from the executables, so these name real packages.
# Debian 13's move to a 64-bit time_t renamed some libraries with a t64 suffix
# (libqt6core6 became libqt6core6t64); either name is this release's own.
for needed in 'libqt6core6(t64)?' 'libqt6gui6(t64)?' 'libqt6widgets6(t64)?' 'libjpeg[0-9a-z.-]*' 'libstdc\+\+6' 'libc6'; do
  [[ ", $depends," =~ [,\ ]${needed}[\ ,\(] ]] || fail "Depends lacks $needed"
done
# Loaded at start-up for the toolkit's own French texts.
[[ ", $depends," == *", qt6-translations-l10n,"* ]] || fail "Depends lacks qt6-translations-l10n"
[[ ", $(dpkg-deb -f "$deb" Recommends)," == *", qt6-wayland,"* ]] || fail "Recommends lacks qt6-wayland"
[ "$(dpkg-deb -f "$deb" Section)" = math ] || fail "Section is not math"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ $maintainer =~ ^[^\<\>]+\ \<[^@\ ]+@[^@\ ]+\>$ ]] || fail "Maintainer is not 'Name <address>': $maintainer"
if dpkg-deb -f "$deb" | grep -qi 'example\.org'; then fail "control data names example.org"; fi

# The package holds the installed tree under /usr and nothing else.
dpkg-deb --fsys-tarfile "$deb" | tar -t >"$scratch/files"
while IFS= read -r path; do
  [[ $path == ./usr/* || $path == ./ ]] || fail "file outside /usr: $path"
done <"$scratch/files"
for f in ./usr/bin/bilan ./usr/bin/bilan-calcul ./usr/share/applications/fr.bilan.Bilan.desktop \
  ./usr/share/icons/hicolor/128x128/apps/fr.bilan.Bilan.png ./usr/share/man/man1/bilan.1.gz \
  ./usr/share/man/fr/man1/bilan.1.gz ./usr/share/doc/bilan/copyright ./usr/share/doc/bilan/changelog.gz; do
  grep -qx -- "$f" "$scratch/files" || fail "package lacks $f"
done

root=$scratch/root
dpkg -x "$deb" "$root"

# The copyright file is machine-readable and gives the program's licence (and
# the embedded caption face's, when it is embedded).
copyright=$root/usr/share/doc/bilan/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not in the machine-readable format"
grep -qx 'License: GPL-3+' "$copyright" || fail "copyright gives no GPL-3+ licence"
# Qt keeps resource names in UTF-16 (big-endian).
if strings -e b "$root/usr/bin/bilan" | grep -q 'Orbitron_700Bold'; then
  grep -qx 'License: OFL-1.1' "$copyright" || fail "the caption face is embedded without its licence"
fi
# The changelog's latest entry is this version.
zcat "$root/usr/share/doc/bilan/changelog.gz" | head -n 1 |
  grep -q "^bilan ($(dpkg-deb -f "$deb" Version)) " || fail "changelog's latest entry is not this version"

# Run the companion from the unpacked package, with the system's libraries.
if [ -x "$root/usr/bin/bilan-calcul" ]; then
  status=0
  got=$(LC_ALL=fr_FR.UTF-8 "$root/usr/bin/bilan-calcul" 1000 250,5 2>"$scratch/err") || status=$?
  expected=$'749,5\n17988\n6565620\n6,56562'
  [ "$status" -eq 0 ] || fail "bilan-calcul exited with $status: $(cat "$scratch/err")"
  [ "$got" = "$expected" ] || fail "bilan-calcul printed [$got], expected [$expected]"
  [ ! -s "$scratch/err" ] || fail "bilan-calcul wrote to standard error: $(cat "$scratch/err")"
fi

# The package's dependencies are met by this system's package database, which
# is what apt needs to install it. Simulation only: nothing is installed. A
# package for another architecture is installed in a root of its own instead
# (tools/cross.sh ARCH --install-root): its architecture-independent
# dependencies are not installable for it on this machine.
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null && [ "$arch" = "$(dpkg --print-architecture)" ]; then
  apt-get install --simulate --no-download "$deb" >"$scratch/apt.log" 2>&1 ||
    fail "apt-get cannot install the package: $(tail -n 5 "$scratch/apt.log")"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; package contents:" >&2
  dpkg-deb -c "$deb" >&2
  exit 1
fi
echo "Debian package: all checks passed ($(basename "$deb"))"
