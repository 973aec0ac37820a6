#!/usr/bin/env bash
# Sets the machine up, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash tools/setup.sh --test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBILAN_TESTS=ON -DBILAN_BENCHMARKS=ON
cmake --build build
ctest --test-dir build --output-on-failure -j2
