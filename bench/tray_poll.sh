#!/usr/bin/env bash
# The running instance's memory and CPU time per poll after many polls against the simulated
# router, beside a program that only shows a tray icon with a small menu; both under a private
# Xvfb with a tray when one can start, else on the offscreen platform.
# Usage: bench/tray_poll.sh [build folder] [polls]
set -euo pipefail
build=$(realpath "${1:-build}")
polls=${2:-1000}
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/config" "$work/runtime"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data
unset DBUS_SESSION_BUS_ADDRESS

if command -v Xvfb >/dev/null && command -v trayer >/dev/null; then
    exec 3<> "$work/displayfd"
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n1 "$work/displayfd")" QT_QPA_PLATFORM=xcb
    trayer --height 18 >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
    platform="Xvfb with trayer"
else
    export QT_QPA_PLATFORM=offscreen
    platform="offscreen"
fi

"$build/roamlet-routersim" --port 0 --port-file "$work/port" >/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
export ROAMLET_ROUTER="127.0.0.1:$(cat "$work/port")"

echo "platform: $platform, polls: $polls"
floor=$("$build/bench-minimal-tray" 2000)
run=$("$build/bench-tray-poll" "$polls")
echo "$floor"
echo "$run"
python3 - "$floor" "$run" <<'PY'
import sys
def fields(line): return dict(kv.split("=") for kv in line.split()[1:])
f, r = fields(sys.argv[1]), fields(sys.argv[2])
print(f"peak RSS ratio (roamlet / floor): {int(r['peak_rss_kib']) / int(f['peak_rss_kib']):.2f}")
print(f"RSS growth from poll 100 to the end: {int(r['rss_at_end_kib']) - int(r['rss_at_100_kib'])} KiB")
PY
