#!/usr/bin/env bash
# Prints one user locale a line (such as he_IL.UTF-8) for every language of
# which Qt ships its own "qtbase" catalogue on this machine: the languages in
# which Qt's texts, and with some of them its layout direction, change under
# the window. The list is read from Qt's translation folder each time, so a
# release that ships another catalogue is covered without a change here.
#
# A catalogue named with its territory (pt_BR, zh_TW) gives that locale; for
# the others the usual territory below is taken, else the first UTF-8 one that
# the C library offers for the language.
#
# With --direction each line also says "rtl" when the catalogue turns Qt's
# layout right to left (it carries "RTL" as its layout direction, a UTF-16
# string in the compiled catalogue), else "ltr".
#
# Usage: tools/toolkit-locales.sh [--direction] [TRANSLATIONS_FOLDER]
set -euo pipefail

show=locales
case "${1:-}" in
  --direction)
    show=direction
    shift
    ;;
esac
folder=${1:-}
if [ -z "$folder" ]; then
  for qtpaths in qtpaths6 /usr/lib/qt6/bin/qtpaths6 /usr/lib/qt6/bin/qtpaths; do
    if command -v "$qtpaths" >/dev/null 2>&1; then
      folder=$("$qtpaths" --query QT_INSTALL_TRANSLATIONS)
      break
    fi
  done
fi
[ -d "$folder" ] || {
  echo "toolkit-locales: no Qt translation folder (${folder:-qtpaths6 not found})" >&2
  exit 1
}

declare -A usual=(
  [ar]=EG [bg]=BG [ca]=ES [cs]=CZ [da]=DK [de]=DE [en]=US [es]=ES [fa]=IR [fi]=FI
  [fr]=FR [gd]=GB [he]=IL [hr]=HR [hu]=HU [it]=IT [ja]=JP [ka]=GE [ko]=KR [lt]=LT
  [lv]=LV [nb]=NO [nl]=NL [nn]=NO [pl]=PL [pt]=PT [ru]=RU [sk]=SK [sl]=SI [sv]=SE
  [tr]=TR [uk]=UA [zh]=CN
)
supported=/usr/share/i18n/SUPPORTED

found=0
for catalogue in "$folder"/qtbase_*.qm; do
  [ -e "$catalogue" ] || continue
  language=${catalogue##*/qtbase_}
  language=${language%.qm}
  suffix=""
  if [ "$show" = direction ]; then
    if LC_ALL=C grep -qaP '\x00R\x00T\x00L' "$catalogue"; then suffix=" rtl"; else suffix=" ltr"; fi
  fi
  if [[ "$language" == *_* ]]; then
    echo "$language.UTF-8$suffix"
  elif [ -n "${usual[$language]:-}" ]; then
    echo "${language}_${usual[$language]}.UTF-8$suffix"
  else
    first=$(grep -oE "^${language}_[A-Z]+(\.UTF-8)? UTF-8\$" "$supported" 2>/dev/null | head -n 1 || true)
    first=${first%% *}
    first=${first%.UTF-8}
    [ -n "$first" ] || {
      echo "toolkit-locales: no UTF-8 locale for the language of $catalogue" >&2
      exit 1
    }
    echo "$first.UTF-8$suffix"
  fi
  found=$((found + 1))
done
[ "$found" -gt 0 ] || {
  echo "toolkit-locales: no qtbase catalogue in $folder" >&2
  exit 1
}
