#!/usr/bin/env bash
# Builds the Debian package into build-package/ and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --packages-only

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DBUILD_TESTING=OFF >/dev/null
cmake --build build-package -j "$jobs" --target roamlet roamlet-routersim
(cd build-package && cpack -G DEB >/dev/null)
ls "$PWD"/build-package/roamlet_*.deb
