#!/usr/bin/env bash
# Assembles what a player downloads into build/package/tileforge and prints its size:
#   tileforge   the optimised game, stripped; it finds lib/ beside itself (rpath $ORIGIN/lib)
#   lib/        the shared libraries it needs that a desktop Linux does not always carry
#   _Game/      the content only (settings, scenes, prefabs, data, art, sound), never the game's sources
# and build/package/tileforge.tar.gz, the download itself.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target tileforge

out=build/package/tileforge
rm -rf "$out" && mkdir -p "$out/lib"
strip -o "$out/tileforge" build/release/tileforge

# Libraries of the platform itself (C and C++ runtimes, GL drivers, display and sound servers, SDL and
# OpenAL) come with the system; the rest ship beside the game.
system='^(linux-vdso|ld-linux|libc|libm|libstdc\+\+|libgcc_s|libpthread|libdl|librt|libGL|libEGL|libGLES|libGLdispatch|libX|libxcb|libwayland|libxkbcommon|libdecor|libdrm|libgbm|libasound|libpulse|libsamplerate|libsndfile|libdbus|libsystemd|libSDL2|libopenal|libsndio|libffi|libexpat|libFLAC|libvorbis|libogg|libopus|libmpg123|libmp3lame|libcap|libgcrypt|libgpg-error|liblzma|libzstd|liblz4|libbsd|libmd|libasyncns)'
ldd build/release/tileforge | awk '$3 ~ /^\// {print $1, $3}' | while read -r name path; do
  [[ "$name" =~ $system ]] || cp -L "$path" "$out/lib/$name"
done

# Content: everything under _Game but the game's code and build files.
mkdir -p "$out/_Game"
(cd _Game && find . -type f ! -name '*.cpp' ! -name '*.h' ! -name 'CMakeLists.txt' -exec cp --parents {} "../$out/_Game/" \;)

tar -C build/package -czf build/package/tileforge.tar.gz tileforge
size() { du -sb "$1" | awk '{printf "%.2f MiB", $1 / 1048576}'; }
echo "binary   $(size "$out/tileforge")"
echo "lib/     $(size "$out/lib") ($(ls "$out/lib" | tr '\n' ' '))"
echo "_Game/   $(size "$out/_Game")"
echo "package  $(size "$out") unpacked, $(size build/package/tileforge.tar.gz) as build/package/tileforge.tar.gz"
