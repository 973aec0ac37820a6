#!/usr/bin/env bash
# Start-up benchmark: bilan against two plain Qt windows, each up to its first
# complete frame: one with the same kinds of controls
# (bench/plain_qt_window.cpp) and one showing the same content as bilan's
# window, with the same fonts, pictures, icon and controls
# (bench/same_content_qt_window.cpp). Builds the three with the first-frame
# hook (each program ends once its first frame has reached the X server) in
# the build folder, starts a private Xvfb (96 dpi, no window manager) and runs
# them round-robin in the French locale: the median processor time of each and
# the median of bilan's paired ratios to each of the other two. With valgrind installed it also counts the
# instructions of one run of each with callgrind, which the machine's load does
# not disturb, and bilan's ratios to the other two.
#
# Usage: [BILAN_BUILD=folder] bench/startup.sh [rounds] [warm-up rounds]
#        (defaults: build, 20, 3)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${1:-20}
warmup=${2:-3}
build=${BILAN_BUILD:-$here/build}

# The runs happen on a private virtual screen, the tests' own (96 dpi, no
# window manager).
if [ "${BILAN_STARTUP_SCREEN:-}" != private ]; then
  BILAN_STARTUP_SCREEN=private exec bash "$here/tests/ui/run_under_xvfb.sh" \
    bash "${BASH_SOURCE[0]}" "$@"
fi

[ -f "$build/build.ninja" ] || cmake -S "$here" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j2 --target bilan_first_frame plain_qt_window same_content_qt_window \
  run_to_first_frame >/dev/null

plain=$build/bench/plain_qt_window
same=$build/bench/same_content_qt_window
bilan=$build/bench/first_frame/bilan

out_dir=$(mktemp -d)
trap 'rm -rf "$out_dir"' EXIT
mkdir -m 700 "$out_dir/runtime"
export XDG_RUNTIME_DIR="$out_dir/runtime" LC_ALL=fr_FR.UTF-8

"$build/bench/run_to_first_frame" "$rounds" "$warmup" "$plain" "$same" "$bilan"

if command -v valgrind >/dev/null 2>&1; then
  # Instructions of the whole process, every thread and the dynamic linking
  # included, up to the first complete frame.
  instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$out_dir/$2.out" "$1" >/dev/null 2>&1
    awk '/^(summary|totals):/ { print $2; exit }' "$out_dir/$2.out"
  }
  plain_ir=$(instructions "$plain" plain)
  same_ir=$(instructions "$same" same)
  bilan_ir=$(instructions "$bilan" bilan)
  LC_ALL=C awk -v p="$plain_ir" -v s="$same_ir" -v b="$bilan_ir" 'BEGIN {
    printf "instructions to the first frame (callgrind):\n"
    printf "  %-24s %7.1f M\n", "plain_qt_window", p / 1e6
    printf "  %-24s %7.1f M\n", "same_content_qt_window", s / 1e6
    printf "  %-24s %7.1f M\n", "bilan", b / 1e6
    printf "  bilan to plain_qt_window: ratio %.3f\n", b / p
    printf "  bilan to same_content_qt_window: ratio %.3f\n", b / s }'
else
  echo "valgrind is not installed: no instruction counts"
fi
