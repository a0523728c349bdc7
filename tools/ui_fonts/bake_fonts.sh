#!/usr/bin/env bash
# Bakes the UI's font atlases (bake_fonts.cpp, FreeType) from faces.json into _Game/Art/Fonts, for every
# character the shipped text uses. Run after a strings table or any text in the content changes (the
# strings tool runs it); the atlases are committed.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
bin="$here/build/tools/bake_fonts"
mkdir -p "$(dirname "$bin")"
if [ ! -x "$bin" ] || [ "$here/tools/ui_fonts/bake_fonts.cpp" -nt "$bin" ]; then
  c++ -std=c++20 -O2 -o "$bin" "$here/tools/ui_fonts/bake_fonts.cpp" $(pkg-config --cflags --libs freetype2)
fi
"$bin" "$here/tools/ui_fonts/faces.json" "$here/_Game"
if command -v optipng >/dev/null; then optipng -quiet -o2 "$here"/_Game/Art/Fonts/*.atlas.png; fi
