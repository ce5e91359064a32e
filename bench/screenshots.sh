#!/usr/bin/env bash
# Screenshots of the game under a private X server, to show that a change leaves every pixel the
# player sees as it was: start-up, a deal, moves, a retry, a reset by the button and a second
# deal, taken from the game with repeatable deals (build/bin/zorvane_fixed_deal).
#
#   bash bench/screenshots.sh OUT-DIR [BUILD-DIR]     takes them (BUILD-DIR defaults to build)
#   bash bench/screenshots.sh --compare DIR-A DIR-B   compares two sets pixel by pixel
set -euo pipefail
cd "$(dirname "$0")/.."
SHOT=build/bench/window_shot

if [ "${1:-}" = "--compare" ]; then
  status=0
  for a in "$2"/*.png; do
    printf '%-20s ' "$(basename "$a")"
    QT_QPA_PLATFORM=offscreen "$SHOT" compare "$a" "$3/$(basename "$a")" 2>/dev/null || status=1
  done
  exit "$status"
fi

OUT=$1
BUILD=${2:-build}
mkdir -p "$OUT"
source bench/xsession.sh
start_display

XDG_CONFIG_HOME=$(fresh_config) "$BUILD/bin/zorvane_fixed_deal" >/dev/null 2>&1 &
pid=$!
window=$(wait_window "$pid")
[ -n "$window" ] || { echo "the game showed no window" >&2; exit 1; }
xdotool windowfocus --sync "$window"

# Each step waits for the board to come to rest (a move or a command takes at most 4 ticks).
shot() { sleep 1; QT_QPA_PLATFORM=xcb "$SHOT" grab "$window" "$OUT/$1.png"; }
shot 01-start
xdotool key ctrl+t && shot 02-deal
n=3
for key in 6 9 6 5 6 3 6 6; do
  xdotool key "$key" && shot "$(printf '%02d-key-%s' "$n" "$key")"
  n=$((n + 1))
done
xdotool key r && shot "$(printf '%02d-retry' "$n")"
# The Reset button (揃), held down and released, under its menu-bar-high offset in the window.
xdotool mousemove --window "$window" 230 95 mousedown 1 && shot "$(printf '%02d-reset-held' $((n + 1)))"
xdotool mouseup 1 && shot "$(printf '%02d-reset' $((n + 2)))"
xdotool key ctrl+t && shot "$(printf '%02d-deal' $((n + 3)))"
xdotool key ctrl+q
wait "$pid" || true
ls "$OUT"
