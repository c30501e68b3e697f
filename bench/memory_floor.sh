#!/usr/bin/env bash
# The running instance's memory beside its floor, in one run: both poll the simulated router every
# second under one private Xvfb with an XEmbed tray (trayer), Roamlet with its usage history open.
# After the run it prints RSS, PSS, private dirty and CPU time of both, their ratios, and the
# resident kilobytes per library from /proc/PID/smaps.
# Usage: bench/memory_floor.sh [build folder] [seconds]
set -euo pipefail
build=$(realpath "${1:-build}")
seconds=${2:-60}
work=$(mktemp -d)
pids=()
cleanup() {
    # The programs before the display they are on.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/config" "$work/runtime" "$work/config/Roamlet"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data
unset DBUS_SESSION_BUS_ADDRESS
printf '[TaskTray]\nUpdateSec=1\n' > "$work/config/Roamlet/Roamlet.ini"

exec 3<> "$work/displayfd"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/displayfd")" QT_QPA_PLATFORM=xcb
trayer --height 18 >/dev/null 2>&1 &
pids+=($!)
sleep 1

"$build/roamlet-routersim" --port 0 --port-file "$work/port" >/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
export ROAMLET_ROUTER="127.0.0.1:$(cat "$work/port")"

"$build/roamlet" &
roamlet=$!
pids+=($roamlet)
"$build/bench-floor-poller" &
floor=$!
pids+=($floor)
sleep "$seconds"
for p in $roamlet $floor; do
    kill -0 "$p" || { echo "process $p ended early" >&2; exit 1; }
    cp "/proc/$p/smaps" "$work/smaps.$p"
    cp "/proc/$p/smaps_rollup" "$work/rollup.$p"
    cp "/proc/$p/stat" "$work/stat.$p"
done
clk=$(getconf CLK_TCK)

echo "Xvfb with trayer, ${seconds} s of 1 s polls"
python3 - "$work" "$roamlet" "$floor" "$clk" <<'PY'
import collections, os, sys
work, roamlet, floor, clk = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])

def rollup(pid):
    fields = {}
    for line in open(f"{work}/rollup.{pid}"):
        parts = line.split()
        if len(parts) >= 3 and parts[-1] == "kB":
            fields[parts[0].rstrip(":")] = int(parts[1])
    stat = open(f"{work}/stat.{pid}").read().rsplit(")", 1)[1].split()
    fields["cpu"] = (int(stat[11]) + int(stat[12])) / clk  # utime, stime
    return fields

def libraries(pid):
    resident = collections.Counter()
    name = None
    for line in open(f"{work}/smaps.{pid}"):
        head = line.split()
        if head and "-" in head[0] and not head[0].endswith(":"):
            path = head[5] if len(head) > 5 else "[anonymous]"
            name = os.path.basename(path) if path.startswith("/") else path
            if ".so" in name:
                name = name[:name.index(".so")]
        elif head and head[0] == "Rss:":
            resident[name] += int(head[1])
    return resident

r, f = rollup(roamlet), rollup(floor)
print(f"| | Roamlet | floor | ratio |\n|---|---|---|---|")
for label, key in (("RSS", "Rss"), ("PSS", "Pss"), ("private dirty", "Private_Dirty")):
    print(f"| {label} | {r[key] / 1024:.1f} MB | {f[key] / 1024:.1f} MB | {r[key] / f[key]:.2f} |")
print(f"| CPU | {r['cpu']:.2f} s | {f['cpu']:.2f} s | {r['cpu'] / max(f['cpu'], 0.01):.2f} |")

lr, lf = libraries(roamlet), libraries(floor)
print("\nResident by mapping (kB), largest first, down to 100 kB:\n")
print("| mapping | Roamlet | floor |\n|---|---|---|")
for name in sorted(set(lr) | set(lf), key=lambda n: -max(lr[n], lf[n])):
    if max(lr[name], lf[name]) < 100:
        break
    print(f"| {name} | {lr[name]} | {lf[name]} |")
PY
