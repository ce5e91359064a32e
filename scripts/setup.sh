#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Zorvane need.
# Safe to run again: apt-get only installs what is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libpulse-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic
  pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber sox xvfb xauth
  time xdotool python3-pil python3-xlib
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
