#!/usr/bin/env bash
# Sets up and runs every test: the normal build, then the sanitizer build, then the fuzz targets briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
JOBS=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$JOBS"
(cd build && ctest --output-on-failure -j "$JOBS" --timeout 300)

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMOSSCART_SANITIZE=ON -DMOSSCART_BENCH=OFF
cmake --build build-asan -j "$JOBS"
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$JOBS" --timeout 600)

if [ -f fuzz/CMakeLists.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMOSSCART_FUZZ=ON -DMOSSCART_TESTS=OFF -DMOSSCART_BENCH=OFF
  cmake --build build-fuzz -j "$JOBS"
  bash scripts/fuzz.sh build-fuzz "${FUZZ_SECONDS:-20}"
fi
