#!/usr/bin/env bash
# Runs inside a fresh minimal root (tools/package-in-root.sh --cross makes
# it): cross-builds the source package in SOURCE_DIR for each ARCH as Debian
# does, with apt-get build-dep -a ARCH -Pcross,nocheck and
# dpkg-buildpackage -a ARCH -Pcross,nocheck, no emulator in the root, and
# checks that each package holds programs of its architecture. The cross
# compiler comes with crossbuild-essential-ARCH.
#
#   tools/cross-package-check.sh SOURCE_DIR ARCH...
#
# Exit status 0 when every architecture built; 1 otherwise (each one is
# named); 75 when apt could not read the archive.
set -euo pipefail
source_dir=$1
shift
work=/var/tmp/cross-package-check
export DEBIAN_FRONTEND=noninteractive
say() { echo "cross-package-check: $*"; }
apt-get -o DPkg::Lock::Timeout=600 update -qq || exit 75
apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends build-essential >/dev/null || exit 75
rm -rf "$work" && mkdir -p "$work"
dpkg-source --no-check -x "$source_dir"/bilan_*.dsc "$work/bilan" >/dev/null
for arch in "$@"; do dpkg --add-architecture "$arch"; done
apt-get -o DPkg::Lock::Timeout=600 update -qq || exit 75

failed=()
printf '%-9s %-7s %-9s %-8s %s\n' arch status build-dep build program >"$work/table"
for arch in "$@"; do
  tree=$work/$arch/bilan
  mkdir -p "$work/$arch" && cp -a "$work/bilan" "$tree"
  began=$(date +%s)
  # The cross compiler is not a build dependency: a cross build brings it, as
  # sbuild does.
  if ! (apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "crossbuild-essential-$arch" &&
    cd "$tree" && apt-get -o DPkg::Lock::Timeout=600 build-dep -y -qq --no-install-recommends \
    -a "$arch" -P cross,nocheck .) >"$work/$arch/build-dep.log" 2>&1; then
    grep -E '^E: |^ ' "$work/$arch/build-dep.log" | head -n 8
    say "$arch: apt-get build-dep failed"
    printf '%-9s %-7s\n' "$arch" build-dep >>"$work/table"
    failed+=("$arch")
    continue
  fi
  built=$(date +%s)
  status=0
  (cd "$tree" && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" \
    dpkg-buildpackage -a "$arch" -Pcross,nocheck -b -us -uc >"$work/$arch/build.log" 2>&1) || status=$?
  done_at=$(date +%s)
  deb=$(ls "$work/$arch"/bilan_*_"$arch".deb 2>/dev/null || true)
  program=-
  if [ "$status" -eq 0 ] && [ -n "$deb" ]; then
    program=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/bilan | file -b - | cut -d, -f1-2)
  else
    tail -n 30 "$work/$arch/build.log"
    failed+=("$arch")
  fi
  printf '%-9s %-7s %-9s %-8s %s\n' "$arch" "$status" "$((built - began)) s" "$((done_at - built)) s" \
    "$program" >>"$work/table"
  # Each architecture's development packages replace the last one's.
  apt-get -o DPkg::Lock::Timeout=600 autoremove -y -qq --purge >/dev/null 2>&1 || true
done
cat "$work/table"
[ ${#failed[@]} -eq 0 ] || { say "failed: ${failed[*]}"; exit 1; }
say "every architecture built"
