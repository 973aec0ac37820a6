#!/usr/bin/env bash
# Makes Bilan's Debian source package from the committed HEAD, in OUTDIR:
# the release tarball bilan_VERSION.orig.tar.xz (the sources without debian/,
# with the caption face and its licence, which git does not keep), the
# debian.tar.xz and the .dsc. The same commit gives the same files.
#
#   tools/source-package.sh OUTDIR
#
# Needs dpkg-dev and the caption face as tools/setup.sh fetches it.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: tools/source-package.sh OUTDIR" >&2; exit 2; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)

# A package must not be made with a substitute or an unchecked face.
(cd "$here/third_party/fonts" && sha256sum -c --strict --status SHA256SUMS) || {
  echo "source-package: the caption face is missing or not the pinned one" \
    "(third_party/fonts/SHA256SUMS); tools/setup.sh fetches it" >&2
  exit 1
}
git -C "$here" diff --quiet HEAD -- debian ||
  echo "source-package: note: debian/ has uncommitted changes; the package is made from HEAD" >&2

version=$(git -C "$here" show HEAD:debian/changelog | dpkg-parsechangelog -l- -S Version)
upstream=${version#*:}
upstream=${upstream%-*}
epoch=$(git -C "$here" log -1 --format=%ct HEAD)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Everything committed but debian/, then the face's two files, with the
# commit's time and no owner, as git archive writes the rest.
git -C "$here" archive --format=tar --prefix="bilan-$upstream/" HEAD -- . ':!debian' >"$work/orig.tar"
tar --append -f "$work/orig.tar" -C "$here" --format=ustar --owner=0 --group=0 --numeric-owner \
  --mode=0644 --mtime="@$epoch" --transform="s|^|bilan-$upstream/|" \
  third_party/fonts/Orbitron_700Bold.ttf third_party/fonts/LICENSE_FONT
xz -6 -T1 -c "$work/orig.tar" >"$work/bilan_$upstream.orig.tar.xz"

mkdir "$work/tree"
tar -xf "$work/orig.tar" -C "$work/tree"
git -C "$here" archive --format=tar HEAD debian | tar -x -C "$work/tree/bilan-$upstream"
(cd "$work/tree" && cp "$work/bilan_$upstream.orig.tar.xz" . &&
  SOURCE_DATE_EPOCH=$epoch dpkg-source --build "bilan-$upstream" >"$work/dpkg-source.log" 2>&1) ||
  { cat "$work/dpkg-source.log" >&2; exit 1; }
cp "$work/tree/bilan_$upstream.orig.tar.xz" "$work/tree/bilan_$version".{debian.tar.xz,dsc} "$out/"
echo "source-package: $out/bilan_$version.dsc"
