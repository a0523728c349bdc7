#!/usr/bin/env bash
# Unpacks the Debian sources of SDL2, Bullet and Dear ImGui for the browser build, once, into a folder
# outside the tracked tree (TF_WEB_DEPS, default build/web-deps); the game's own build compiles them
# (cmake/Web.cmake). emscripten's own ports would download from outside, so they are not used.
# Run by scripts/web.sh; safe to run again: what is unpacked is kept.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=${TF_WEB_DEPS:-$root/build/web-deps}
mkdir -p "$deps/src"
cd "$deps/src"
[ -d sdl2 ] && [ -d bullet ] && [ -d imgui ] && exit 0

# Source packages need a deb-src entry for the same suites the binary packages come from.
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    | "${sudo[@]}" tee /etc/apt/sources.list.d/tileforge-src.sources >/dev/null
  "${sudo[@]}" apt-get update -qq
fi

# Unpacked under a temporary name first, so a cut run never leaves a half folder that looks done.
unpack() {  # folder, source package
  [ -d "$1" ] && return
  rm -rf "$1.part"
  # Quiet unless it fails: apt warns about its sandbox on every download.
  apt-get source -qq --download-only "$2" >/dev/null 2>&1 || apt-get source -qq --download-only "$2" >/dev/null
  dpkg-source -x --no-check "$2"_*.dsc "$1.part" >/dev/null
  rm -f "$2"_*
  mv "$1.part" "$1"
}
unpack sdl2 libsdl2
unpack bullet bullet
unpack imgui imgui
