#!/usr/bin/env bash
# Checks a built Debian package of Bilan: its control data and file list, the
# copyright and changelog it carries, and the calculation run from the package
# unpacked into a scratch root.
# Usage: check_debian_package.sh DEB
set -euo pipefail
deb=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

[ "$(dpkg-deb -f "$deb" Package)" = bilan ] || fail "package name is not bilan"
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
  ./usr/share/man/fr/man1/bilan.1.gz ./usr/share/doc/bilan/copyright ./usr/share/doc/bilan/changelog.Debian.gz; do
  grep -qx -- "$f" "$scratch/files" || fail "package lacks $f"
done

root=$scratch/root
dpkg -x "$deb" "$root"

# The copyright file is machine-readable and gives the program's licence (and
# the embedded caption face's).
copyright=$root/usr/share/doc/bilan/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not in the machine-readable format"
grep -qx 'License: GPL-3+' "$copyright" || fail "copyright gives no GPL-3+ licence"
# The caption face is embedded (Qt keeps resource names in UTF-16,
# big-endian), and its licence travels with it.
strings -e b "$root/usr/bin/bilan" | grep -q 'Orbitron_700Bold' || fail "the caption face is not embedded"
grep -qx 'License: OFL-1.1' "$copyright" || fail "the copyright file lacks the caption face's licence"
# The changelog's latest entry is this version.
zcat "$root/usr/share/doc/bilan/changelog.Debian.gz" | head -n 1 |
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

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; package contents:" >&2
  dpkg-deb -c "$deb" >&2
  exit 1
fi
echo "Debian package: all checks passed ($(basename "$deb"))"
