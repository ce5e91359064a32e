#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing.
#   bash scripts/setup.sh           what building and running the game need, and nothing else
#   bash scripts/setup.sh --tests   that, and what the tests, benchmarks and asset tool need
# Safe to run again: only missing packages are installed.
set -euo pipefail

GAME_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libpulse-dev
  fonts-ipafont-gothic
)
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  pulseaudio-utils sox xvfb xauth time xdotool python3-pil python3-xlib
)
# The real-sound test plays on both servers that speak PulseAudio's protocol. Installing a
# server enables its user service for every user, and the two services exclude each other, so
# on a machine that already has one (a desktop) none is added; only a machine with neither gets
# both.
SOUND_SERVERS=(pulseaudio pipewire pipewire-pulse wireplumber)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

wanted=("${GAME_PACKAGES[@]}")
if [ "${1:-}" = "--tests" ]; then
  wanted+=("${TEST_PACKAGES[@]}")
  installed pulseaudio || installed pipewire-pulse || wanted+=("${SOUND_SERVERS[@]}")
elif [ $# -gt 0 ]; then
  echo "usage: bash scripts/setup.sh [--tests]" >&2
  exit 2
fi

missing=()
for p in "${wanted[@]}"; do
  installed "$p" || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
