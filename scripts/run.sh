#!/usr/bin/env bash
# Sets everything up and runs roamlet. Unless a real router is configured (ROAMLET_ROUTER, or
# "Host" in section [Router] of ~/.config/Roamlet/Roamlet.ini), a simulated router is started
# on loopback and the program is pointed at it. "--model NAME" in front of the program's own
# words picks the router it plays: hwd15 (the default), lte-pocket or lte-home.
set -euo pipefail
cd "$(dirname "$0")/.."
model=hwd15
if [ "${1:-}" = "--model" ] && [ $# -ge 2 ]; then
    model=$2
    shift 2
elif [[ "${1:-}" == --model=* ]]; then
    model=${1#--model=}
    shift
fi
scripts/setup.sh --quiet roamlet roamlet-routersim

ini="${XDG_CONFIG_HOME:-$HOME/.config}/Roamlet/Roamlet.ini"
configured=""
[ -n "${ROAMLET_ROUTER:-}" ] && configured=yes
if [ -z "$configured" ] && [ -f "$ini" ] &&
    awk '{l=tolower($0)} l ~ /^[ \t]*\[/{s=l; gsub(/[ \t\r]/, "", s)} s=="[router]" && l ~ /^[ \t]*host[ \t]*=[ \t]*[^ \t\r]/{f=1} END{exit !f}' "$ini"; then
    configured=yes
fi

if [ -z "$configured" ]; then
    portfile=$(mktemp)
    # The simulated router's counters start anew each run: its usage history is kept apart
    # from a real router's, and only for this run.
    demodata=$(mktemp -d)
    export XDG_DATA_HOME="$demodata"
    build/roamlet-routersim --demo --model "$model" --port 0 --port-file "$portfile" &
    sim=$!
    trap 'kill $sim 2>/dev/null || true; rm -rf "$portfile" "$demodata"' EXIT
    for _ in $(seq 50); do [ -s "$portfile" ] && break; sleep 0.1; done
    export ROAMLET_ROUTER="127.0.0.1:$(cat "$portfile")"
    echo "Simulated router ($model) on $ROAMLET_ROUTER"
fi
build/roamlet "$@"
