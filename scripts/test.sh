#!/usr/bin/env bash
# Sets up what is missing, builds from scratch when asked (CI), and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
cd build
ctest --output-on-failure --parallel "$(nproc)"
