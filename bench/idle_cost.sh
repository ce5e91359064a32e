#!/usr/bin/env bash
# The game's idle CPU and peak memory beside a bare Qt window that runs the same 20 ms precise
# timer, both under one private X server (and PulseAudio server, when there is one).
#
#   bash bench/idle_cost.sh [RUNS]        (after bash scripts/build.sh --all; RUNS defaults to 5)
#   ZORVANE_BEFORE=/path/to/older/zorvane bash bench/idle_cost.sh [RUNS]
#
# With ZORVANE_BEFORE, that build of the game (kept beside build/Resources, e.g. in build/bin)
# takes its turn in the same rounds, so that a change is measured before and after in one run.
#
# Idle CPU: each program starts with a fresh preferences folder; 2 s after its window maps, the
# CPU time of all its threads (/proc/PID/task/*/schedstat) is summed over 8 s. The programs take
# turns, RUNS rounds; the medians and the game's ratio to the bare window are printed. A third
# program, the bare window playing the game's silent keep-alive sound every half second, shows
# what the sound stack costs on its own.
# Peak memory: the maximum resident set size (/usr/bin/time -v) over a start, a deal, a few moves
# and a quit (Ctrl+Q), medians of RUNS.
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-5}
GAME=(build/bin/zorvane)
BARE=(build/bench/bare_window)
BARE_SOUND=(build/bench/bare_window --keep-alive build/Resources/SilenceSnd.wav)
BEFORE=${ZORVANE_BEFORE:-}

source bench/xsession.sh
start_display
start_sound

# Milliseconds of CPU that the program spends in 8 s of idling.
idle_ms() {
  XDG_CONFIG_HOME=$(fresh_config) "$@" >/dev/null 2>&1 &
  local pid=$!
  [ -n "$(wait_window "$pid")" ] || { echo "no window from $*" >&2; exit 1; }
  sleep 2
  local before after
  before=$(cpu_ns "$pid")
  sleep 8
  after=$(cpu_ns "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo $(((after - before) / 1000000))
}

# Peak resident memory in KiB over a start, a deal (Ctrl+T), a few moves (digit keys) and Ctrl+Q.
peak_kib() {
  local report="$SESSION_DIR/time.txt" child=""
  XDG_CONFIG_HOME=$(fresh_config) /usr/bin/time -v -o "$report" "$@" >/dev/null 2>&1 &
  local timer=$!
  for _ in $(seq 100); do
    child=$(pgrep -P "$timer" || true)
    [ -n "$child" ] && break
    sleep 0.05
  done
  local window
  window=$(wait_window "$child")
  [ -n "$window" ] || { echo "no window from $*" >&2; exit 1; }
  sleep 1
  xdotool windowfocus --sync "$window" key --delay 500 ctrl+t 5 2 8 4 6 5 1 3
  sleep 1
  xdotool key ctrl+q
  wait "$timer" || true
  awk -F': ' '/Maximum resident set size/ { print $2 }' "$report"
}

declare -a gameCpu bareCpu soundCpu beforeCpu gameRss bareRss soundRss beforeRss
for run in $(seq "$RUNS"); do
  bareCpu+=("$(idle_ms "${BARE[@]}")")
  gameCpu+=("$(idle_ms "${GAME[@]}")")
  soundCpu+=("$(idle_ms "${BARE_SOUND[@]}")")
  [ -n "$BEFORE" ] && beforeCpu+=("$(idle_ms "$BEFORE")")
  echo "round $run: idle ms per 8 s  bare ${bareCpu[-1]}  game ${gameCpu[-1]}  bare+keep-alive ${soundCpu[-1]}${BEFORE:+  game before ${beforeCpu[-1]}}" >&2
done
for run in $(seq "$RUNS"); do
  bareRss+=("$(peak_kib "${BARE[@]}")")
  gameRss+=("$(peak_kib "${GAME[@]}")")
  soundRss+=("$(peak_kib "${BARE_SOUND[@]}")")
  [ -n "$BEFORE" ] && beforeRss+=("$(peak_kib "$BEFORE")")
  echo "round $run: peak KiB  bare ${bareRss[-1]}  game ${gameRss[-1]}  bare+keep-alive ${soundRss[-1]}${BEFORE:+  game before ${beforeRss[-1]}}" >&2
done

mib() { awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }
bare=$(median "${bareCpu[@]}") game=$(median "${gameCpu[@]}") sound=$(median "${soundCpu[@]}")
echo "Idle CPU over 8 s, median of $RUNS:"
echo "  bare Qt window           ${bare} ms"
echo "  bare window + keep-alive ${sound} ms"
echo "  zorvane                  ${game} ms"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", (b > 0 ? a / b : 0) }'; }
echo "  ratio zorvane / bare                  $(ratio "$game" "$bare")"
echo "  ratio zorvane / bare with keep-alive  $(ratio "$game" "$sound")"
if [ -n "$BEFORE" ]; then
  before=$(median "${beforeCpu[@]}")
  echo "  zorvane before ($BEFORE)  ${before} ms, ratio to bare $(ratio "$before" "$bare")"
fi
echo "Peak resident memory (start, deal, moves, quit), median of $RUNS:"
echo "  bare Qt window           $(mib "$(median "${bareRss[@]}")")"
echo "  bare window + keep-alive $(mib "$(median "${soundRss[@]}")")"
echo "  zorvane                  $(mib "$(median "${gameRss[@]}")")"
[ -z "$BEFORE" ] || echo "  zorvane before           $(mib "$(median "${beforeRss[@]}")")"
