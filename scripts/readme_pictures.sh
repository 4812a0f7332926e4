#!/usr/bin/env bash
# Takes the README's pictures of the stand-in set from the real game (headless) and writes
# them into docs/: the title, play on the first map with the HUD, the pause menu, the options,
# the shop's list of goods and a sign's message.
# Usage: bash scripts/readme_pictures.sh [build folder, default build]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
cmake --build "$build" --target tests_tools standin_data
cd "$build"
# Each test in a process of its own, as CTest runs them: the game's records start fresh.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MOSSCART_PICTURE_DIR="$root/docs" \
  ./tests/tests_tools --gtest_filter='ReadmePictures.TitlePlayAndPause' > /dev/null
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MOSSCART_PICTURE_DIR="$root/docs" \
  ./tests/tests_tools --gtest_filter='ReadmePictures.OptionsShopAndSign' > /dev/null
ls -l "$root"/docs/standin_*.png
