#!/usr/bin/env bash
# Content step: recompresses the game's PNG pictures losslessly (optipng), so the package is smaller
# and loads faster; the pixels stay exactly the same. Run after regenerating pictures, then commit them.
#   scripts/optimise-pictures.sh [FOLDER]      (default: _Game/Art)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-$root/_Game/Art}"
command -v optipng >/dev/null || bash "$root/scripts/deps.sh"
before=$(find "$folder" -name '*.png' -printf '%s\n' | awk '{s+=$1} END {print s+0}')
# -o5: a thorough search of filters and zlib settings; -strip all: no metadata the game never reads.
find "$folder" -name '*.png' -print0 | xargs -0 -r -P "${JOBS:-4}" -n 1 optipng -quiet -o5 -strip all
after=$(find "$folder" -name '*.png' -printf '%s\n' | awk '{s+=$1} END {print s+0}')
echo "pictures in $folder: $before -> $after bytes"
