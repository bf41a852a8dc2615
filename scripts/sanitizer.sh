#!/usr/bin/env bash
# Every test but the end-to-end ones, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (no recovery) in build-asan/. Any report fails the tests: ASan and UBSan end the process at the
# first error, LeakSanitizer reports a leak at exit with a non-zero status, and ctest counts both
# as failures.
# The soak runs SUDOKU_DAUERLAUF_FRAMES frames, 10000 here unless set, and the run of the loop's
# rest (tests/plattform/ruhe_test.cpp) SUDOKU_RUHE_SCHRITTE random steps, 20000 here unless set.
#
# The end-to-end tests (tests/e2e, labels e2e and wayland) are left out. They drive the real
# program and GTK's native dialogs under Xvfb with timed keystrokes, which the slower instrumented
# build misses; and Mesa unloads its software driver before the program exits, so LeakSanitizer
# could not tell the driver's leaks from ours. The real program is checked with valgrind's memcheck instead
# (scripts/lecksuche.sh): invalid reads and writes, uninitialised values and definite leaks.
set -euo pipefail
cd "$(dirname "$0")/.."

# -O1 and line tables only: the usual sanitizer build, quicker to compile than -O2 -g.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
    -DSUDOKU_SANITIZE=ON >/dev/null
cmake --build build-asan

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export SUDOKU_DAUERLAUF_FRAMES="${SUDOKU_DAUERLAUF_FRAMES:-10000}"
export SUDOKU_RUHE_SCHRITTE="${SUDOKU_RUHE_SCHRITTE:-20000}"

ctest --test-dir build-asan --output-on-failure -LE 'e2e|wayland'
echo "sanitizer: the unit, modelview and view tests passed under ASan, UBSan and LeakSanitizer"
