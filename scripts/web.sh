#!/usr/bin/env bash
# Builds the game for a phone's browser into build/web/: our own index.html, the emscripten module
# (tileforge.js + tileforge.wasm), the packed content (tileforge.data) and a service worker so a second
# visit starts offline. The first run unpacks the Debian sources of SDL2, Bullet and Dear ImGui, which
# the build compiles with the game, into build/web-deps (or TF_WEB_DEPS); later runs reuse them.
#   scripts/web.sh            build
#   scripts/web.sh --serve    build, then serve build/web on http://localhost:8080 (PORT to change)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/deps.sh
# Debian's emscripten finds its JavaScript tools in Debian's node module folder.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

scripts/web-deps.sh
cmake --preset web >/dev/null
cmake --build --preset web -j"${TF_WEB_JOBS:-4}" --target tileforge

out=build/web
mkdir -p "$out"
cp build/web-cmake/tileforge.js build/web-cmake/tileforge.wasm build/web-cmake/tileforge.data "$out/"
cp web/index.html web/page.js web/sw.js "$out/"
# The service worker's cache is named after the build, so a new build replaces the old files.
stamp=$(cat "$out"/tileforge.js "$out"/tileforge.wasm "$out"/tileforge.data "$out"/page.js "$out"/index.html | sha256sum | cut -c1-12)
sed -i "s/@BUILD@/$stamp/" "$out/sw.js"

size() { gzip -9 -c "$1" | wc -c; }
total=$(( $(size "$out/tileforge.wasm") + $(size "$out/tileforge.js") + $(size "$out/tileforge.data") ))
awk -v o="$out" -v w="$(size "$out/tileforge.wasm")" -v j="$(size "$out/tileforge.js")" -v d="$(size "$out/tileforge.data")" -v t="$total" \
  'BEGIN { printf "web: %s (gzip: wasm %d KB, js %d KB, content %d KB; total %.2f MiB)\n", o, w/1024, j/1024, d/1024, t/1048576 }'

if [ "${1:-}" = "--serve" ]; then
  port=${PORT:-8080}
  echo "web: serving $out on http://localhost:$port (Ctrl-C to stop)"
  exec node web/serve.mjs "$out" "$port"
fi
