#!/usr/bin/env bash
# A long run of the GUI monkey: the real main window under N seeded random user
# events on Qt's offscreen platform, with its invariants checked after every
# event. Builds the monkey first if needed and prints the events per second.
#
#   tools/monkey.sh [N]        N events, default 1000000
#
# Environment:
#   BILAN_MONKEY_SEED     the seed (default: a new one, printed)
#   BILAN_MONKEY_LOCALE   the user's locale, hence the decimal mark (default fr_FR.UTF-8;
#                         en_US.UTF-8 for ".")
#   BILAN_MONKEY_BUILD    build folder (default build; a build configured with
#                         -DBILAN_SANITIZE=ON runs the monkey under the sanitizers)
#   BILAN_MONKEY_LOG_DIR  where a failing run writes its event sequence (default .)
# A failure prints the seed, the event index and the last 50 events, and how to
# replay the written sequence (bilan_monkey --replay FILE).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$(pwd)

events=${1:-1000000}
build=${BILAN_MONKEY_BUILD:-$root/build}
seed=${BILAN_MONKEY_SEED:-$(( $(date +%s) % 1000000007 ))}
locale=${BILAN_MONKEY_LOCALE:-fr_FR.UTF-8}
log_dir=${BILAN_MONKEY_LOG_DIR:-$(pwd)}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j2 --target bilan_monkey

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
echo "monkey: $events events, seed $seed, LC_ALL=$locale, build $build"
QT_QPA_PLATFORM=offscreen LC_ALL=$locale \
  exec "$build/tests/monkey/bilan_monkey" --seed "$seed" --events "$events" --log-dir "$log_dir"
