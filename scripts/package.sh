#!/usr/bin/env bash
# Builds a Release and makes the Debian package of it:
#   build-release/quorvane_<version>_amd64.deb
# Install it with: sudo apt install ./build-release/quorvane_*.deb
# Usage: scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=build-release
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BUILD_TESTS=OFF \
  -DQUORVANE_BUILD_BENCH=OFF -DQUORVANE_SYSTEM_INSTALL=ON -DCMAKE_INSTALL_PREFIX=/usr "${launcher[@]}"
cmake --build "$build" --parallel "$(nproc)"
rm -f "$build"/quorvane_*.deb
(cd "$build" && cpack -G DEB)
ls "$build"/quorvane_*.deb
