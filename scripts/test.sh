#!/usr/bin/env bash
# Checks the formatting, builds and runs every test: the tests that need the GUI in the normal
# build, and its package; then the GUI-free tests (the window folders' rules included) under
# ASan + UBSan. Each test runs once; `scripts/setup.sh --tests` builds them all in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --gui-tests
scripts/format.sh --check

jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$jobs"
scripts/package-check.sh

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DROAMLET_GUI=OFF -DROAMLET_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
echo "All tests passed."
