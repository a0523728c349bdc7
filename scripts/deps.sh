#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and the game need.
# Safe to run again: packages already present are skipped, and the package lists are refreshed once.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libgles2
  libbullet-dev libglm-dev nlohmann-json3-dev libstb-dev libopenal-dev libtweeny-dev libfmt-dev
  libimgui-dev
  libtinygltf-dev
  libvorbis-dev
  optipng
  libfreetype-dev fonts-quicksand fonts-league-spartan fonts-dejavu-core fonts-mplus
  xvfb xdotool valgrind strace
  python3 python3-matplotlib
  emscripten nodejs dpkg-dev chromium brotli openssl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
