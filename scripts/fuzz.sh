#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/, replays each target's seeds
# (fuzz/corpus/<target>/), then fuzzes each target for ROAMLET_FUZZ_SECONDS (30) seconds.
# A crash, leak, hang or failed property fails the run and prints the input, hex-escaped.
# New inputs the fuzzer finds go to a scratch folder: the kept seeds stay small and chosen.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${ROAMLET_FUZZ_SECONDS:-30}
jobs=$(nproc 2>/dev/null || echo 2)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROAMLET_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

hex() {
    od -An -v -tx1 "$1" | tr -d ' \n' | sed 's/../\\x&/g'
    echo
}

failed=0
report() {
    local target=$1 what=$2
    echo "FAILED: $target ($what)"
    for input in "$work/$target"/crash-* "$work/$target"/leak-* "$work/$target"/timeout-* \
                 "$work/$target"/oom-* "$work/$target"/slow-unit-*; do
        [ -e "$input" ] || continue
        echo "input $(basename "$input") ($(stat -c %s "$input") bytes): $(hex "$input")"
    done
    failed=1
}

for exe in build-fuzz/fuzz/*_fuzz; do
    target=$(basename "$exe")
    seeds=fuzz/corpus/$target
    if [ ! -d "$seeds" ]; then
        echo "FAILED: $target has no seeds in $seeds"
        failed=1
        continue
    fi
    mkdir -p "$work/$target/found"
    # 2 GB and 10 s per input: far above any sane input, low enough to catch a blow-up.
    opts=(-rss_limit_mb=2048 -timeout=10 -malloc_limit_mb=1024 -artifact_prefix="$work/$target/")
    echo "== $target: replaying $(ls "$seeds" | wc -l) seeds"
    if ! "$exe" "${opts[@]}" -runs=0 "$seeds" >"$work/$target.replay.log" 2>&1; then
        tail -n 40 "$work/$target.replay.log"
        report "$target" "seed replay"
        continue
    fi
    echo "== $target: fuzzing for ${seconds}s"
    if ! "$exe" "${opts[@]}" -max_total_time="$seconds" -print_final_stats=1 \
            "$work/$target/found" "$seeds" >"$work/$target.fuzz.log" 2>&1; then
        tail -n 40 "$work/$target.fuzz.log"
        report "$target" "fuzzing"
        continue
    fi
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$work/$target.fuzz.log" || true
done

[ "$failed" -eq 0 ] || { echo "Fuzzing found faults."; exit 1; }
echo "Fuzzing found nothing."
