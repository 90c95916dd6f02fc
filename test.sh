#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs every test
# headless. Usage: ./test.sh
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

build=build-test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_WERROR=ON
cmake --build "$build" --parallel "$(nproc)"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
