#!/usr/bin/env bash
# Builds the game for a phone's browser into build/web/: our own index.html, page.js and service worker,
# the emscripten module (tileforge.js + tileforge.wasm), the content in four bundles (web/bundle.mjs:
# start, the pictures after the start menu, later levels, galleries), the web app manifest and its icons (tools/title_card draws them into
# web/icons), and beside every file its gzip and Brotli copies, which web/serve.mjs sends to browsers
# that take them. The first run unpacks the Debian sources of SDL2, Bullet and Dear ImGui, which the
# build compiles with the game, into build/web-deps (or TF_WEB_DEPS); later runs reuse them.
#   scripts/web.sh                  build
#   scripts/web.sh --serve          build, then serve build/web on http://localhost:8080 (PORT to change)
#   scripts/web.sh --serve --lan    build, then serve it over HTTPS on this machine's network address
#                                   (PORT, default 8443) with a self-signed certificate, for a phone
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

serve=0 lan=0
for a in "$@"; do
  case "$a" in
    --serve) serve=1 ;;
    --lan) lan=1 ;;
    *) echo "usage: scripts/web.sh [--serve [--lan]]" >&2; exit 2 ;;
  esac
done
[ $lan = 1 ] && [ $serve = 0 ] && { echo "scripts/web.sh: --lan goes with --serve" >&2; exit 2; }

bash scripts/deps.sh
# Debian's emscripten finds its JavaScript tools in Debian's node module folder.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

scripts/web-deps.sh
cmake --preset web >/dev/null
cmake --build --preset web -j"${TF_WEB_JOBS:-4}" --target tileforge

out=build/web
rm -rf "$out"
mkdir -p "$out/icons"
cp build/web-cmake/tileforge.js build/web-cmake/tileforge.wasm "$out/"
cp web/index.html web/page.js web/strings.js web/sw.js web/manifest.webmanifest "$out/"
cp web/icons/*.png "$out/icons/"
cp _Game/Art/UI/Pictures/LoadingBackground.png "$out/loading.png"
node web/bundle.mjs _Game "$out"
# The service worker's cache is named after the build, so a new build replaces the old files; the page
# keeps what it fetched in the same cache.
stamp=$(cd "$out" && find . -type f ! -name sw.js ! -name page.js | sort | xargs cat | cat - "$root/web/page.js" "$root/web/sw.js" | sha256sum | cut -c1-12)
sed -i "s/@BUILD@/$stamp/" "$out/sw.js" "$out/page.js"

# Precompressed copies of what compresses: the server never compresses on the fly.
find "$out" -type f \( -name '*.js' -o -name '*.wasm' -o -name '*.pack' -o -name '*.html' -o -name '*.json' \
  -o -name '*.webmanifest' \) -print0 | xargs -0 -n1 -P"${TF_WEB_JOBS:-4}" sh -c 'gzip -9 -k -f "$0" && brotli -q 11 -f -k "$0"'

br() { stat -c %s "$out/$1.br"; }
awk -v o="$out" -v w="$(br tileforge.wasm)" -v j="$(br tileforge.js)" -v s="$(br start.pack)" -v l="$(br levels.pack)" \
    -v a="$(br after.pack)" -v d="$(br dev.pack)" -v p="$(( $(br index.html) + $(br page.js) ))" \
  'BEGIN { printf "web: %s (Brotli: wasm %d KB, js %d KB, page %d KB, start content %d KB; before the start menu %.2f MiB; after it %d KB of pictures, later levels %d KB, galleries %d KB)\n",
           o, w/1024, j/1024, p/1024, s/1024, (w+j+s+p)/1048576, a/1024, l/1024, d/1024 }'

[ $serve = 1 ] || exit 0
if [ $lan = 0 ]; then
  port=${PORT:-8080}
  echo "web: serving $out on http://localhost:$port (Ctrl-C to stop)"
  exec node web/serve.mjs "$out" "$port"
fi
# A phone reaches this machine by its network address; a service worker needs HTTPS there. The
# certificate is made once per address and kept in build/web-cert.
port=${PORT:-8443}
addr=$(hostname -I 2>/dev/null | awk '{print $1}')
[ -n "$addr" ] || { echo "scripts/web.sh: this machine has no network address" >&2; exit 1; }
cert=build/web-cert
mkdir -p "$cert"
if [ ! -f "$cert/$addr.pem" ]; then
  openssl req -x509 -newkey rsa:2048 -nodes -days 365 -subj "/CN=Tileforge $addr" \
    -addext "subjectAltName=IP:$addr,DNS:localhost" -keyout "$cert/$addr.key" -out "$cert/$addr.pem" 2>/dev/null
  chmod 600 "$cert/$addr.key"
fi
echo "web: serving $out on https://$addr:$port (self-signed: accept the warning once on the phone; Ctrl-C to stop)"
exec node web/serve.mjs "$out" "$port" --tls "$cert/$addr.key" "$cert/$addr.pem"
