# Shared by idle_cost.sh and screenshots.sh (sourced, not run): a private X server and
# PulseAudio server for the programs under measurement, and helpers to watch their windows.
# Needs Xvfb, xdotool and, for sound, pulseaudio (scripts/setup.sh --tests installs them; pulseaudio
# only where no sound server is installed).

SESSION_DIR=$(mktemp -d)
XVFB_PID=""
PULSE_PID=""

end_session() {
  [ -n "$PULSE_PID" ] && kill "$PULSE_PID" 2>/dev/null && wait "$PULSE_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$SESSION_DIR"
}
trap end_session EXIT

# Starts Xvfb on a free display and exports DISPLAY.
start_display() {
  local numberFile="$SESSION_DIR/display"
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$numberFile" 2>"$SESSION_DIR/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$numberFile" ] && break
    sleep 0.05
  done
  [ -s "$numberFile" ] || { echo "Xvfb did not start" >&2; cat "$SESSION_DIR/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$numberFile")"
}

# Starts a PulseAudio server of our own with one null sink, as a desktop's sound server, and
# points the programs at it. Without pulseaudio the programs run with no sound server.
start_sound() {
  command -v pulseaudio >/dev/null || { echo "note: no pulseaudio, measuring without a sound server" >&2; return; }
  local dir="$SESSION_DIR/pulse"
  mkdir -p -m 700 "$dir/runtime"
  HOME="$dir" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config" XDG_STATE_HOME="$dir/state" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/no-bus" DISPLAY="" \
    pulseaudio -n --daemonize=no --system=false --use-pid-file=no --exit-idle-time=-1 --disallow-exit \
    --disable-shm=yes --realtime=no --high-priority=no --log-target=stderr \
    --load="module-null-sink sink_name=bench" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$dir/runtime/native" 2>"$dir/log" &
  PULSE_PID=$!
  for _ in $(seq 200); do
    [ -S "$dir/runtime/native" ] && break
    sleep 0.05
  done
  printf 'autospawn = no\ncookie-file = %s\n' "$dir/cookie" >"$dir/client.conf"
  export PULSE_SERVER="unix:$dir/runtime/native" PULSE_CLIENTCONFIG="$dir/client.conf"
}

# A fresh, empty preferences folder.
fresh_config() { mktemp -d -p "$SESSION_DIR" config.XXXX; }

# Waits until a process of PID has a window on screen and prints its id.
wait_window() {
  timeout 20 xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n1
}

# The CPU time, in nanoseconds, that every thread of PID has run so far.
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%d\n", sum }'
}

# The median of the numbers given.
median() {
  printf '%s\n' "$@" | sort -n |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
