#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config clang
  libsdl2-dev libsdl2-mixer-dev libpng-dev zlib1g-dev
  libfreetype-dev fonts-ipafont-gothic libvorbis-dev libogg-dev
  libgtest-dev libbenchmark-dev
  xvfb xdotool
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
