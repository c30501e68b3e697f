#!/usr/bin/env bash
# Installs what is missing (Debian packages), then configures build/ and builds TARGETs there
# (everything when none is named).
# Usage: scripts/setup.sh [--quiet] [--tests] [TARGET...]
#   --quiet  one progress line instead of the build's output, which goes to build/build.log
#   --tests  also what the tests need (scripts/packages-test.txt), and the tests in the build
#   --gui-tests  as --tests, but only the test programs that need the GUI (the test command runs
#            the others in its sanitizer build)
#   --packages-only  install what is missing, then stop: no configuring, no building
set -euo pipefail
cd "$(dirname "$0")/.."

quiet=""
packages_only=""
lists=(scripts/packages.txt)
tests=OFF
gui_free_tests=ON
while [ $# -gt 0 ]; do
    case "$1" in
    --quiet) quiet=yes ;;
    --packages-only) packages_only=yes ;;
    --tests | --gui-tests)
        lists+=(scripts/packages-test.txt)
        tests=ON
        [ "$1" = --tests ] || gui_free_tests=OFF
        ;;
    *) break ;;
    esac
    shift
done

missing=()
while read -r pkg; do
    [ -n "$pkg" ] || continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done < <(cat "${lists[@]}")
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Installing packages needs root: run this as root, or install and set up sudo." >&2
            exit 1
        fi
        sudo_cmd=(sudo)
    fi
    "${sudo_cmd[@]}" apt-get update -qq
    # Through env, since sudo drops DEBIAN_FRONTEND from the environment.
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
[ -z "$packages_only" ] || exit 0

# Without --tests a build that has its tests keeps them; a new one is made without.
testing=()
if [ "$tests" = ON ]; then
    testing=(-DBUILD_TESTING=ON -DROAMLET_GUI_FREE_TESTS=$gui_free_tests)
elif [ ! -f build/CMakeCache.txt ]; then
    testing=(-DBUILD_TESTING=OFF)
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "${testing[@]}" >/dev/null
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
if [ -z "$quiet" ]; then
    cmake --build build -j "$jobs" "${targets[@]}"
    exit 0
fi

log=build/build.log
echo "Building ${*:-everything} (the whole output goes to $log)"
if ! cmake --build build -j "$jobs" "${targets[@]}" 2>&1 | tee "$log" |
    grep --line-buffered -o '^\[ *[0-9]*%\]' | while read -r step; do
        printf '\r  %s' "$step"
    done; then
    echo
    tail -n 30 "$log" >&2
    echo "The build failed; the whole output is in $log" >&2
    exit 1
fi
printf '\r  done   \n'
