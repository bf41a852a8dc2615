#!/usr/bin/env bash
# Fails when a C++ source is not formatted as .clang-format says.
#
# The sources are formatted with clang-format 14 (Debian 12). Later versions lay out some of the
# same code differently (lambdas among a call's arguments, `requires` clauses, `struct stat st{}`)
# whatever the settings say, and version 14 refuses the settings that would pin those; so the
# check runs with version 14 only and, with any other, says so and passes.
set -euo pipefail
cd "$(dirname "$0")/.."

REFERENZ=14
fassung="$(clang-format --version | sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p')"
if [ "$fassung" != "$REFERENZ" ]; then
    echo "format check: skipped, clang-format $fassung here; the sources are formatted with clang-format $REFERENZ (Debian 12), where make test checks them"
    exit 0
fi

mapfile -t dateien < <(git ls-files '*.h' '*.cpp' 2>/dev/null || find src tests bench fuzz -name '*.h' -o -name '*.cpp')
if [ ${#dateien[@]} -eq 0 ]; then
    exit 0
fi
clang-format --dry-run --Werror "${dateien[@]}"
echo "format check: ${#dateien[@]} files formatted"
