#!/usr/bin/env bash
# Installs what is missing, builds the optimised game, and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target tileforge
exec build/release/tileforge "$@"
