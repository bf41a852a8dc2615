#!/usr/bin/env bash
# Leak check of the real program: starts it under valgrind's memcheck in an X server of its own
# (Xvfb, Mesa's software OpenGL), clicks once on the board, closes the window through its close
# control, and fails on any memory error or definite leak that tests/valgrind.supp does not name,
# or when the program does not end with status 0. The full report stays in the build folder.
# The headless tests are leak-checked by LeakSanitizer in scripts/sanitizer.sh.
#
#   bash scripts/lecksuche.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."

bau="${1:-build}"
protokoll="$(realpath "$bau")/valgrind-programm.txt"
beginn=$SECONDS
status=0
python3 scripts/start_und_ende.py -- valgrind --tool=memcheck --leak-check=full \
    --show-leak-kinds=definite --errors-for-leak-kinds=definite --error-exitcode=99 \
    --keep-debuginfo=yes --num-callers=40 --suppressions="$PWD/tests/valgrind.supp" \
    --log-file="$protokoll" "$bau/sudoku" || status=$?

grep -E "definitely lost|ERROR SUMMARY" "$protokoll" | sed 's/^==[0-9]*== */lecksuche: /' || true
if [ "$status" -ne 0 ]; then
    grep -B2 -A40 -E "Invalid|uninitialised|definitely lost in" "$protokoll" | head -n 120 || true
    echo "lecksuche: FAILED (status $status); the report is in $protokoll"
    exit 1
fi
echo "lecksuche: the program started and closed under valgrind in $((SECONDS - beginn)) s without a definite leak or memory error of its own"
