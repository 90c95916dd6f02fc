#!/usr/bin/env bash
# Builds the core libraries, the command line and their tests with the
# address and undefined-behaviour sanitizers and runs those tests; any
# report fails the run. Usage: scripts/sanitize.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_WERROR=ON ${QUORVANE_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$QUORVANE_LAUNCHER} \
  -DQUORVANE_SANITIZE=ON -DQUORVANE_BUILD_BENCH=OFF
cmake --build "$build" --target core_tests --parallel "$(nproc)"
cd "$build"
# Leaks are checked too; the suppressions name only libraries outside the
# project: font configuration and the platform plugin, which keep caches for
# the life of the process, and Qt PDF, whose document loader leaves a few
# blocks of its own behind when a damaged PDF does not open (none are ours:
# the documents are on the stack).
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/../scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
QT_QPA_PLATFORM=offscreen ctest -L core --output-on-failure --parallel "$(nproc)"
