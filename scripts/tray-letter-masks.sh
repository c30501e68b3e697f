#!/usr/bin/env bash
# Draws the tray picture's letters once from the font they come from into
# src/tray/TrayLetterMasks.h. Needed again only when the letters, the sizes or the font choice
# change; TrayLetterMasks_test says when the file no longer matches the installed face.
# Usage: scripts/tray-letter-masks.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target tray-letter-masks
out=src/tray/TrayLetterMasks.h
QT_QPA_PLATFORM=offscreen "$build/tray-letter-masks" |
    clang-format-14 --assume-filename="$out" > "$out.new"
mv "$out.new" "$out"
