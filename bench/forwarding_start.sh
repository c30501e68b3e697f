#!/usr/bin/env bash
# Times a forwarding start (a later start that hands its parameters to the running instance)
# against a Qt Widgets program that starts and ends at once, in the same run.
# Usage: bench/forwarding_start.sh [build folder] [runs]
set -euo pipefail

build=$(realpath "${1:-build}")
runs=${2:-200}
roamlet=$build/roamlet
floor=$build/bench-minimal-qt
for exe in "$roamlet" "$floor"; do
    [[ -x $exe ]] || { echo "missing $exe: build the targets roamlet and bench-minimal-qt" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "hyperfine is missing: apt-get install hyperfine" >&2; exit 1; }

work=$(mktemp -d)
instance=
cleanup() {
    if [[ -n $instance ]]; then
        kill "$instance" 2>/dev/null || true
        wait "$instance" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -m 700 "$work/runtime" "$work/config"
unset DISPLAY WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export QT_QPA_PLATFORM=offscreen ROAMLET_ROUTER=127.0.0.1:1

"$roamlet" &
instance=$!
for _ in $(seq 100); do
    compgen -G "$XDG_RUNTIME_DIR/Roamlet-*.sock" >/dev/null && break
    sleep 0.05
done
compgen -G "$XDG_RUNTIME_DIR/Roamlet-*.sock" >/dev/null || { echo "the instance did not come up" >&2; exit 1; }

# A word that the instance reads and ignores, so it keeps running through every run; the
# forwarding start runs without any display setting.
hyperfine --style basic --warmup 10 --runs "$runs" --export-json "$work/times.json" \
    -n forwarding-start "env -u QT_QPA_PLATFORM $roamlet /M=none" \
    -n minimal-qt "$floor"

kill -0 "$instance" || { echo "the instance ended during the run" >&2; exit 1; }

python3 - "$work/times.json" <<'PY'
import json, sys
res = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
fwd, floor = res["forwarding-start"], res["minimal-qt"]
print(f"forwarding start: {fwd * 1000:.2f} ms (median)")
print(f"minimal Qt app:   {floor * 1000:.2f} ms (median)")
print(f"ratio:            {fwd / floor:.2f} (at most 2 wanted)")
PY
