#!/usr/bin/env bash
# The real window's screenshot against the stored one, docs/screenshot.png.
# Under the FreeType and HarfBuzz it was made with (docs/screenshot.fonts)
# they must match pixel for pixel. Under others, or without the pinned
# caption face, glyph edges may differ but only inside the labels: a new
# rasteriser may change how a letter is drawn, never where anything is.
#   stored_screenshot.sh SHOT STORED FONTS_FILE DEFINITION COMPARE PROGRAM FACE_EMBEDDED
set -euo pipefail
shot=$1 stored=$2 fonts_file=$3 definition=$4 compare=$5 program=$6 face=$7

[ -s "$shot" ] || { echo "FAIL: no screenshot at $shot (form1_real_window_test makes it)"; exit 1; }

# The upstream version of the package holding the library the program loads.
library_version() {
  local path package
  path=$(ldd "$program" | awk -v n="$1" '$1 == n { print $3; exit }')
  [ -n "$path" ] || { echo unknown; return; }
  package=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n 1 | cut -d: -f1)
  [ -n "$package" ] || { echo unknown; return; }
  dpkg-query -W -f='${Version}' "$package" | sed 's/^[0-9]*://; s/[-+~].*//'
}
freetype=$(library_version libfreetype.so.6)
harfbuzz=$(library_version libharfbuzz.so.0)
echo "FreeType $freetype, HarfBuzz $harfbuzz, caption face embedded: $face"

out=$(mktemp)
trap 'rm -f "$out"' EXIT
if "$compare" "$stored" "$shot" 13 >"$out" 2>&1; then
  echo "identical to $(basename "$stored"), pixel for pixel"
  exit 0
fi
cat "$out"
recorded=$(awk -v f="$freetype" -v h="$harfbuzz" '$1 == f && $2 == h { print "yes" }' "$fonts_file")
if [ "$recorded" = yes ] && [ "$face" = ON ]; then
  echo "FAIL: the stored screenshot was made with FreeType $freetype and HarfBuzz $harfbuzz," \
    "yet the window differs from it"
  exit 1
fi

# Every label's rectangle, as the definition places it.
labels=()
for name in $(awk '/^\[TLabel / { sub(/\]$/, "", $2); print $2 }' "$definition"); do
  labels+=("$(awk -v name="$name" '
    /^\[/ { inside = ($2 == name "]") }
    inside && $1 == "Left" { l = $3 } inside && $1 == "Top" { t = $3 }
    inside && $1 == "Width" { w = $3 } inside && $1 == "Height" { h = $3 }
    END { print l "," t "," w "," h }' "$definition")")
done
if ! "$compare" "$stored" "$shot" 13 "${labels[@]}"; then
  echo "FAIL: the window differs from the stored screenshot outside its ${#labels[@]} labels"
  exit 1
fi
echo "differs only inside the labels' text (not the rasteriser the stored screenshot was made with)"
