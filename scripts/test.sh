#!/usr/bin/env bash
# Checks the formatting, the naming rule and the English words before building, then builds and
# runs every test: the tests that need the GUI in the normal build, and its package; then the
# GUI-free tests (the window folders' rules included) under ASan + UBSan. Each test runs once;
# `scripts/setup.sh --tests` builds them all in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
# The one-second checks first, once their tools are installed; then the build.
scripts/setup.sh --gui-tests --packages-only
scripts/format.sh --check
scripts/naming.py
scripts/words.py
scripts/setup.sh --gui-tests

jobs=$(nproc 2>/dev/null || echo 2)
# The GUI tests mostly wait (for windows, trays, timers): the sanitizer build goes on meanwhile,
# at the lowest priority so that it cannot slow them down. Its output goes to its log.
mkdir -p build-asan
asan_log=build-asan/build.log
setsid bash -c 'cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DROAMLET_GUI=OFF \
    -DROAMLET_SANITIZE=ON && nice -n 19 cmake --build build-asan -j "$1"' _ "$jobs" >"$asan_log" 2>&1 &
asan_build=$!
# Whatever ends this script early takes the background build, compilers and all, with it.
trap 'kill -- "-$asan_build" 2>/dev/null || true' EXIT

export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$jobs"
scripts/package-check.sh

echo "Waiting for the sanitizer build (its output: $asan_log)"
if ! wait "$asan_build"; then
    tail -n 40 "$asan_log" >&2
    echo "The sanitizer build failed; the whole output is in $asan_log" >&2
    exit 1
fi
trap - EXIT
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
echo "All tests passed."
