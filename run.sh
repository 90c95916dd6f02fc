#!/usr/bin/env bash
# Builds Quorvane, installs it into an office folder and starts it there.
# Usage: ./run.sh [DIR]     (DIR defaults to ~/Quorvane)
# The folder keeps the office's databases and settings; running this again
# updates the program and leaves the data as it is.
set -euo pipefail
cd "$(dirname "$0")"
dir="${1:-$HOME/Quorvane}"

scripts/install-deps.sh

build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BUILD_TESTS=OFF -DQUORVANE_BUILD_BENCH=OFF \
  -DQUORVANE_SYSTEM_INSTALL=OFF
cmake --build "$build" --parallel "$(nproc)"
# The office folder holds clients' PAN, bank and address details: it is the
# user's alone, however the install step made it.
mkdir -p "$dir" && chmod 700 "$dir"
cmake --install "$build" --prefix "$dir"

"$dir/quorvane-cli" init "$dir"
cd "$dir"
exec ./quorvane
