#!/usr/bin/env bash
# Copies the UI's fonts from the Debian font packages into the content, each with its licence file:
#   League Spartan Bold (fonts-league-spartan): titles and numbers
#   Quicksand Medium and Bold (fonts-quicksand): body text
# Both are under the SIL Open Font License 1.1, which allows shipping them with the game.
# Run again after a package update; the copies are committed.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="$here/_Game/Art/Fonts"
mkdir -p "$out"
cp /usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf "$out/LeagueSpartan-Bold.otf"
cp /usr/share/doc/fonts-league-spartan/copyright "$out/LeagueSpartan.copyright.txt"
cp /usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf "$out/Quicksand-Medium.ttf"
cp /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf "$out/Quicksand-Bold.ttf"
cp /usr/share/doc/fonts-quicksand/copyright "$out/Quicksand.copyright.txt"
echo "fonts copied into $out"
