#!/usr/bin/env bash
# Takes the README's pictures of the stand-in set from the real game (headless) and writes
# them into docs/: the title, play on the first map with the HUD, and the pause menu.
# Usage: bash scripts/readme_pictures.sh [build folder, default build]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
cmake --build "$build" --target tests_tools standin_data
cd "$build"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MOSSCART_PICTURE_DIR="$root/docs" \
  ./tests/tests_tools --gtest_filter='ReadmePictures.*' > /dev/null
ls -l "$root"/docs/standin_*.png
