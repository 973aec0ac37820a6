#!/usr/bin/env bash
# Makes the Debian package twice from the same build, a few seconds and a
# fresh set of file times apart, without SOURCE_DATE_EPOCH in the environment,
# and demands the same bytes; every time stamp in it must be the last commit's.
# A third build under a restrictive umask must hold the same archives (the
# outer ar header keeps the umask's modes, hence the README's umask 022).
# Usage: check_reproducible.sh <build folder>
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unset SOURCE_DATE_EPOCH
umask 022

make_package() {
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/$1" >"$scratch/$1.log" 2>&1 ||
    { cat "$scratch/$1.log" >&2; exit 1; }
  find "$scratch/$1" -maxdepth 1 -name 'bilan_*.deb'
}

first=$(make_package one)
# What cpack installs into its staging folder gets new times; the clock moves on.
find "$build/packaging" -maxdepth 2 -type f -newer "$build/CMakeCache.txt" -exec touch {} +
touch "$build/app/bilan" "$build/cli/bilan-calcul"
sleep 1.1
second=$(make_package two)

if ! cmp "$first" "$second"; then
  echo "FAIL: two package builds differ" >&2
  for deb in "$first" "$second"; do
    echo "== $deb" >&2
    ar tv "$deb" >&2
    dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time >&2
  done
  exit 1
fi

third=$(umask 077 && make_package three)
cmp <(dpkg-deb --fsys-tarfile "$first") <(dpkg-deb --fsys-tarfile "$third") ||
  { echo "FAIL: the files and modes in the package depend on the umask" >&2; exit 1; }
cmp <(dpkg-deb --ctrl-tarfile "$first") <(dpkg-deb --ctrl-tarfile "$third") ||
  { echo "FAIL: the control data depends on the umask" >&2; exit 1; }

# The times inside are the last commit's, so another checkout of the same
# commit gives the same package too.
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
if epoch=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null); then
  expected=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
  others=$(dpkg-deb --fsys-tarfile "$first" | tar -tv --full-time | awk '{print $4" "$5}' |
    grep -vcx "$expected" || true)
  [ "$others" -eq 0 ] || { echo "FAIL: $others file time(s) are not the last commit's ($expected)" >&2; exit 1; }
fi
echo "reproducible: two builds of $(basename "$first") are identical ($(stat -c %s "$first") bytes)"
