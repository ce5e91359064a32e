#!/usr/bin/env bash
# Sets up what the game needs, builds the game, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec build/bin/zorvane
