#!/usr/bin/env bash
# Builds the Debian package from the build folder and runs lintian on it: any
# error or warning fails; informational tags are shown.
# Usage: check_lintian.sh <build folder>
# Exits 77 (skipped) only when lintian is not installed.
set -euo pipefail
build=$1
if ! command -v lintian >/dev/null 2>&1; then
  echo "skipped: lintian is not installed (tools/setup.sh --test installs it)"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; exit 1; }
deb=$(find "$scratch/out" -maxdepth 1 -name 'bilan_*.deb')
[ -n "$deb" ] || { echo "FAIL: cpack made no bilan_*.deb" >&2; exit 1; }

# Lintian's own status also counts its failures to run.
status=0
lintian --display-info --fail-on error,warning --tag-display-limit 0 "$deb" >"$scratch/tags" 2>&1 ||
  status=$?
cat "$scratch/tags"
if grep -q '^[EW]: ' "$scratch/tags" || [ "$status" -ne 0 ]; then
  echo "FAIL: lintian reports errors or warnings (status $status)" >&2
  exit 1
fi
echo "lintian: no error and no warning on $(basename "$deb")"
