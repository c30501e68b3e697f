#!/usr/bin/env bash
# Formats every C++ file in the repository with its .clang-format, or with --check only says which
# files differ from it and fails. The formatter's version is pinned: another one formats otherwise.
# Usage: scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=clang-format-14
if ! command -v "$formatter" >/dev/null; then
    echo "$formatter is missing: scripts/setup.sh installs it" >&2
    exit 1
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
    if ! report=$("$formatter" --dry-run -Werror "${files[@]}" 2>&1); then
        grep -o '^[^:]*\.\(cpp\|h\):' <<<"$report" | sort -u |
            sed 's/:$//; s/^/  differs from .clang-format: /' >&2
        echo "Formatting differs; scripts/format.sh (or cmake --build build --target format) mends it." >&2
        exit 1
    fi
    echo "Every C++ file follows .clang-format."
    exit 0
fi
"$formatter" -i "${files[@]}"
