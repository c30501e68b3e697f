#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/, replays each target's seeds
# (fuzz/corpus/<target>/), then fuzzes all targets at once, each for about ROAMLET_FUZZ_SECONDS
# (30) seconds of one core.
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

report() {
    local target=$1 what=$2
    echo "FAILED: $target ($what)"
    for input in "$work/$target"/crash-* "$work/$target"/leak-* "$work/$target"/timeout-* \
                 "$work/$target"/oom-* "$work/$target"/slow-unit-*; do
        [ -e "$input" ] || continue
        echo "input $(basename "$input") ($(stat -c %s "$input") bytes): $(hex "$input")"
    done
    return 1
}

# One target: its seeds replayed, then fuzzed. Prints its report; fails when it found a fault.
fuzz_target() {
    local exe=$1 target seeds
    target=$(basename "$exe")
    seeds=fuzz/corpus/$target
    if [ ! -d "$seeds" ]; then
        echo "FAILED: $target has no seeds in $seeds"
        return 1
    fi
    mkdir -p "$work/$target/found"
    # 2 GB and 10 s per input: far above any sane input, low enough to catch a blow-up.
    local opts=(-rss_limit_mb=2048 -timeout=10 -malloc_limit_mb=1024 -artifact_prefix="$work/$target/")
    echo "== $target: replaying $(ls "$seeds" | wc -l) seeds"
    if ! "$exe" "${opts[@]}" -runs=0 "$seeds" >"$work/$target.replay.log" 2>&1; then
        tail -n 40 "$work/$target.replay.log"
        report "$target" "seed replay"
        return
    fi
    echo "== $target: fuzzing for ${seconds}s"
    if ! "$exe" "${opts[@]}" -max_total_time="$seconds" -print_final_stats=1 \
            "$work/$target/found" "$seeds" >"$work/$target.fuzz.log" 2>&1; then
        tail -n 40 "$work/$target.fuzz.log"
        report "$target" "fuzzing"
        return
    fi
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$work/$target.fuzz.log" || true
}

# Every target at once, each for its share of the cores' time: about `seconds` of one core per
# target, with no core left idle while the last targets run alone. Each one's report is printed
# whole, in order.
targets=(build-fuzz/fuzz/*_fuzz)
if [ "${#targets[@]}" -gt "$jobs" ]; then
    seconds=$(((seconds * ${#targets[@]} + jobs - 1) / jobs))
fi
for i in "${!targets[@]}"; do
    { fuzz_target "${targets[$i]}" && echo 0 >"$work/status.$i"; } >"$work/report.$i" 2>&1 &
done
wait
failed=0
for i in "${!targets[@]}"; do
    cat "$work/report.$i"
    [ -f "$work/status.$i" ] || failed=1
done

[ "$failed" -eq 0 ] || { echo "Fuzzing found faults."; exit 1; }
echo "Fuzzing found nothing."
