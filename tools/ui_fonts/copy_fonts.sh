#!/usr/bin/env bash
# Copies the UI's fonts from the Debian font packages into the content, each with its licence file:
#   Quicksand Bold (fonts-quicksand): titles and numbers
#   Quicksand Medium (fonts-quicksand): body text
# Quicksand is under the SIL Open Font License 1.1, which allows shipping it with the game. League
# Spartan (fonts-league-spartan) is CFF-outlined OpenType, whose curves stb_truetype's distance-field
# renderer draws with holes, so the TrueType Quicksand Bold takes its place.
# Run again after a package update (tools/ui_fonts/regenerate [ROOT]); the copies are committed.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$here/_Game}/Art/Fonts"
mkdir -p "$out"
cp /usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf "$out/Quicksand-Medium.ttf"
cp /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf "$out/Quicksand-Bold.ttf"
cp /usr/share/doc/fonts-quicksand/copyright "$out/Quicksand.copyright.txt"
echo "fonts copied into $out"
