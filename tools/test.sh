#!/usr/bin/env bash
# Sets the machine up, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash tools/setup.sh --test
# BILAN_TEST_TIME_SCALE multiplies every test's time limit, for a machine
# that runs the programs emulated (tools/test-in-root.sh --arch).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBILAN_TESTS=ON -DBILAN_BENCHMARKS=ON \
  -DBILAN_TEST_TIME_SCALE="${BILAN_TEST_TIME_SCALE:-1}"
cmake --build build
ctest --test-dir build --output-on-failure -j2
