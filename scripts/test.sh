#!/usr/bin/env bash
# Sets up what is missing, builds and runs every test; then builds the game and the tests again
# with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs every test there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
bash scripts/build.sh --all
(cd build && ctest --output-on-failure --parallel "$(nproc)")
# The sanitizer build leaves out the benchmarks and the asset generator, which no test runs.
cmake -S . -B build-asan -G Ninja -DZORVANE_SANITIZE=ON -DZORVANE_BENCH=OFF -DZORVANE_TOOLS=OFF
cmake --build build-asan --parallel "$(nproc)"
cd build-asan
ctest --output-on-failure --parallel "$(nproc)"
