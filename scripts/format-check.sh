#!/usr/bin/env bash
# Fails when a C++ source is not formatted as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t dateien < <(git ls-files '*.h' '*.cpp' 2>/dev/null || find src tests bench fuzz -name '*.h' -o -name '*.cpp')
if [ ${#dateien[@]} -eq 0 ]; then
    exit 0
fi
clang-format --dry-run --Werror "${dateien[@]}"
echo "format check: ${#dateien[@]} files formatted"
