#!/usr/bin/env bash
# Builds the libFuzzer harness for loading save files (the release's clang: 14 on Debian 12, 19
# on Debian 13; AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a
# bounded time, 60 seconds unless the first argument says otherwise, on a copy of the seed corpus
# in fuzz/corpus/. Exits non-zero on a finding (crash, sanitizer report, broken check, timeout);
# the input that caused it is kept in build-fuzz/funde/. Skips when clang is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."

sekunden="${1:-60}"

if ! command -v clang >/dev/null || ! command -v clang++ >/dev/null; then
    echo "fuzz: clang not installed, skipped (scripts/install-deps.sh installs it)"
    exit 0
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSUDOKU_GUI=OFF -DSUDOKU_BENCH=OFF -DBUILD_TESTING=OFF -DSUDOKU_FUZZ=ON >/dev/null
cmake --build build-fuzz --target laden_fuzz

korpus="$(mktemp -d)"
protokoll="$(mktemp)"
trap 'rm -rf "$korpus" "$protokoll"' EXIT
cp fuzz/corpus/* "$korpus/"
mkdir -p build-fuzz/funde

status=0
./build-fuzz/fuzz/laden_fuzz -max_total_time="$sekunden" -timeout=10 -rss_limit_mb=2048 \
    -dict=fuzz/spielstand.dict -print_final_stats=1 -artifact_prefix=build-fuzz/funde/ "$korpus" >"$protokoll" 2>&1 || status=$?

eingaben="$(sed -n 's/^stat::number_of_executed_units: *//p' "$protokoll" | tail -n 1)"
if [ "$status" -ne 0 ]; then
    tail -n 60 "$protokoll"
    echo "fuzz: FINDING after ${eingaben:-?} inputs (exit status $status); input kept in build-fuzz/funde/"
    exit 1
fi
echo "fuzz: laden tried ${eingaben:-?} inputs in ${sekunden} s without a finding"
