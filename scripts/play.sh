#!/usr/bin/env bash
# Sets up, builds and starts the game. Game data beside the program (data.bin, data2.bin, data/)
# are used when present; otherwise the build's stand-in data set is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target mosscart
exec ./build/mosscart "$@"
