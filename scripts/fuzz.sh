#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each for SECONDS
# (default 600), starting from its seed corpus under fuzz/corpus. Inputs that
# crash are left in build-fuzz/ as crash-*; the new corpus in
# build-fuzz/corpus/. Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(csvreader reportfile settings storedtext)

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja ${QUORVANE_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$QUORVANE_LAUNCHER} -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVANE_FUZZ=ON -DQUORVANE_BUILD_TESTS=OFF -DQUORVANE_BUILD_BENCH=OFF
cmake --build "$build" --target "${targets[@]/#/fuzz_}" --parallel "$(nproc)"
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  cp -n fuzz/corpus/"$t"/* "$build/corpus/$t/" 2>/dev/null || true
  echo "== fuzz_$t for ${seconds}s"
  (cd "$build" && ASAN_OPTIONS=detect_leaks=0 ./fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 "corpus/$t" 2>&1 | grep -E "stat::number_of_executed_units|stat::new_units_added|ERROR|SUMMARY|Done" || true)
done
