#!/usr/bin/env bash
# Builds SDL2 and Bullet for the browser (and fetches the Dear ImGui source) from Debian's source packages, once, into a cache folder
# outside the tracked tree (TF_WEB_DEPS, default build/web-deps). emscripten's own ports would download
# from outside, so they are not used. Run by scripts/web.sh; safe to run again: a finished cache is kept.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=${TF_WEB_DEPS:-$root/build/web-deps}
jobs=${TF_WEB_JOBS:-4}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$deps/src"
[ -f "$deps/prefix/.done" ] && [ -d "$deps/src/imgui" ] && exit 0

# Source packages need a deb-src entry for the same suites the binary packages come from.
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    | "${sudo[@]}" tee /etc/apt/sources.list.d/tileforge-src.sources >/dev/null
  "${sudo[@]}" apt-get update -qq
fi

cd "$deps/src"
[ -d sdl2 ] || { apt-get source -qq --download-only libsdl2 >/dev/null; dpkg-source -x --no-check libsdl2_*.dsc sdl2 >/dev/null; }
[ -d bullet ] || { apt-get source -qq --download-only bullet >/dev/null; dpkg-source -x --no-check bullet_*.dsc bullet >/dev/null; }
# Dear ImGui is compiled by the game's own build (cmake/Web.cmake) from this source.
[ -d imgui ] || { apt-get source -qq --download-only imgui >/dev/null; dpkg-source -x --no-check imgui_*.dsc imgui >/dev/null; }
[ -f "$deps/prefix/.done" ] && exit 0

prefix=$deps/prefix
emcmake cmake -S sdl2 -B build-sdl2 -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >/dev/null
cmake --build build-sdl2 -j"$jobs" >/dev/null
cmake --install build-sdl2 >/dev/null

emcmake cmake -S bullet -B build-bullet -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
  -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF >/dev/null
cmake --build build-bullet -j"$jobs" >/dev/null
cmake --install build-bullet >/dev/null
touch "$prefix/.done"
