#!/usr/bin/env bash
# Builds the Debian package of roamlet into build/ and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --quiet roamlet roamlet-routersim
rm -f build/roamlet_*.deb
(cd build && cpack -G DEB >cpack.log 2>&1) || { cat build/cpack.log >&2; exit 1; }
ls "$PWD"/build/roamlet_*.deb
