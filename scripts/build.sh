#!/usr/bin/env bash
# Configures and builds into build/.
#   bash scripts/build.sh          the game alone
#   bash scripts/build.sh --all    the game, the tests, the benchmarks and the asset generator
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "") parts=OFF ;;
  --all) parts=ON ;;
  *) echo "usage: bash scripts/build.sh [--all]" >&2; exit 2 ;;
esac
cmake -S . -B build -G Ninja -DZORVANE_TESTS=$parts -DZORVANE_BENCH=$parts -DZORVANE_TOOLS=$parts
cmake --build build --parallel "$(nproc)"
