#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the result as a desktop
# would see it: every file in its freedesktop.org place, nothing elsewhere, the
# desktop entry and the AppStream metainfo valid and pointing at what is there.
# Usage: check_install.sh <build folder>
set -euo pipefail
build=$1
app_id=fr.bilan.Bilan
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/usr
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"

# Where everything must be.
required=(
  bin/bilan
  bin/bilan-calcul
  share/applications/$app_id.desktop
  share/metainfo/$app_id.metainfo.xml
  share/man/man1/bilan.1
  share/man/man1/bilan-calcul.1
  share/man/fr/man1/bilan.1
  share/man/fr/man1/bilan-calcul.1
)
for size in 16 22 24 32 48 64 128; do
  required+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for f in "${required[@]}"; do
  [ -f "$prefix/$f" ] || fail "missing $f"
done
for program in bilan bilan-calcul; do
  [ ! -f "$prefix/bin/$program" ] || [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done

# Nothing anywhere else: a stray install rule (a test program, a library, a
# header) must not slip into the package.
allowed='^(bin/bilan|bin/bilan-calcul|share/applications/[^/]+\.desktop|share/metainfo/[^/]+\.metainfo\.xml|share/icons/hicolor/[0-9]+x[0-9]+/apps/[^/]+\.png|share/man/(fr/)?man1/[^/]+\.1)$'
while IFS= read -r f; do
  [[ $f =~ $allowed ]] || fail "unexpected installed file $f"
done < <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)

# Each icon is a square RGBA picture of the size its folder names.
for size in 16 22 24 32 48 64 128; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$icon" ] || continue
  kind=$(file -b "$icon")
  [[ $kind == "PNG image data, $size x $size, 8-bit/color RGBA"* ]] || fail "$icon is: $kind"
done

desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
if [ -f "$desktop" ]; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
  value() { sed -n "0,/^\[Desktop Action/s/^$1=//p" "$desktop" | head -n 1; }
  [ "$(value Icon)" = "$app_id" ] || fail "Icon= is not $app_id"
  [ "$(value Categories)" = "Utility;Calculator;" ] || fail "Categories= is not Utility;Calculator;"
  [ "$(value Terminal)" = "false" ] || fail "Terminal= is not false"
  [ -n "$(value Comment)" ] || fail "no Comment="
  # English base keys, French translations: both kinds of desktop find it.
  for key in Name GenericName Comment Keywords; do
    [ -n "$(value "$key")" ] || fail "no $key="
    [ -n "$(value "$key\[fr\]")" ] || fail "no $key[fr]="
  done
  for word in calculator energy pump; do
    [[ ";$(value Keywords)" == *";$word;"* ]] || fail "Keywords= lacks $word"
  done
  for word in calculatrice énergie pompe bilan; do
    [[ ";$(value 'Keywords\[fr\]')" == *";$word;"* ]] || fail "Keywords[fr]= lacks $word"
  done
  # Every command line, the main one and the actions', starts an installed program.
  while IFS= read -r exec_line; do
    program=${exec_line%% *}
    [ -f "$prefix/bin/$program" ] || fail "Exec=$exec_line names no installed program"
  done < <(sed -n 's/^Exec=//p' "$desktop")
  grep -qx 'Exec=bilan --maximized' "$desktop" || fail "no maximised start action"
  grep -qx 'Exec=bilan --minimized' "$desktop" || fail "no minimised start action"
fi
# AppStream 1.0 (Debian 13) warns when a component names no homepage, and lets
# a component that has none lower that one check; Bilan has none. AppStream
# 0.16 (Debian 12) has no such check and refuses to lower one it does not
# know, so the plain validation applies there. Every other check still fails.
validate_metainfo() {
  local out status=0
  out=$(LC_ALL=C.UTF-8 appstreamcli validate --no-net --override=url-homepage-missing=info "$1" 2>&1) ||
    status=$?
  if grep -q "'url-homepage-missing' is not recognized" <<<"$out"; then
    status=0
    out=$(LC_ALL=C.UTF-8 appstreamcli validate --no-net "$1" 2>&1) || status=$?
  fi
  printf '%s\n' "$out"
  return "$status"
}
if [ -f "$metainfo" ]; then
  validate_metainfo "$metainfo" || fail "appstreamcli rejects $metainfo"
  grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo id is not $app_id"
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $app_id.desktop"
  grep -q 'xml:lang="fr"' "$metainfo" || fail "metainfo has no French text"
  grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "metainfo has no project_license GPL-3.0-or-later"
  ! grep -q 'example\.org' "$metainfo" || fail "metainfo names an example.org address"
  while IFS= read -r program; do
    [ -f "$prefix/bin/$program" ] || fail "metainfo provides $program, which is not installed"
  done < <(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo")
fi

# The manual pages format without a single warning, the English ones where a
# man reader looks by default and the French ones for French sessions.
for page in bilan bilan-calcul; do
  for dir_and_heading in man1:NAME fr/man1:NOM; do
    dir=${dir_and_heading%%:*}
    file=$prefix/share/man/$dir/$page.1
    [ -f "$file" ] || continue
    warnings=$(groff -k -man -Tutf8 -ww -z "$file" 2>&1) || fail "groff fails on $dir/$page.1"
    [ -z "$warnings" ] || fail "groff warns on $dir/$page.1: $warnings"
    grep -q "^\.SH ${dir_and_heading#*:}\$" "$file" || fail "$dir/$page.1 has no ${dir_and_heading#*:} section"
  done
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; installed files:" >&2
  (cd "$prefix" && find . -type f | sort) >&2
  exit 1
fi
echo "install layout: all checks passed"
