#!/usr/bin/env bash
# The clean build of the Debian package, in one command: makes the source
# package of the committed HEAD here (tools/source-package.sh), then in a
# fresh minimal root of RELEASE (tools/test-in-root.sh --bare) builds it with
# only build-essential and its Build-Depends, runs lintian --pedantic on the
# .changes, installs the .deb with apt, runs autopkgtest and reprotest
# (tools/package-check.sh).
#
#   tools/package-in-root.sh bookworm|trixie|forky|sid
#   tools/package-in-root.sh --cross "ARCH..." bookworm|trixie|forky|sid
#   tools/package-in-root.sh --arch ARCH bookworm|trixie|forky|sid
#
# --cross cross-builds the package for each ARCH instead, as Debian's cross
# builds do (tools/cross-package-check.sh). --arch builds it natively in an
# emulated root of ARCH (qemu-user, slow), every step but reprotest.
#
# Exit status: tools/package-check.sh's; 75 when the archive could not give
# the packages. Needs root (sudo otherwise), debootstrap and dpkg-dev.
set -euo pipefail
usage() { echo "usage: tools/package-in-root.sh [--cross \"ARCH...\" | --arch ARCH] bookworm|trixie|forky|sid" >&2; exit 2; }
check=(bash tools/package-check.sh /root/input)
root_options=()
case "${1:-}" in
  --cross)
    [ $# -ge 2 ] || usage
    read -r -a archs <<<"$2"
    check=(bash tools/cross-package-check.sh /root/input "${archs[@]}")
    shift 2
    ;;
  --arch)
    [ $# -ge 2 ] || usage
    root_options=(--arch "$2")
    check+=(--no-reprotest)
    shift 2
    ;;
esac
[ $# -eq 1 ] || usage
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source_package=$(mktemp -d)
trap 'rm -rf "$source_package"' EXIT
bash "$here/tools/source-package.sh" "$source_package"
chmod -R a+rX "$source_package"
bash "$here/tools/test-in-root.sh" "${root_options[@]}" --bare "$source_package" "$1" "${check[@]}"
