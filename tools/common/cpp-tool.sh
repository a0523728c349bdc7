# Sourced by the `regenerate` entry points of the C++ generators (tools/README.md):
#   source "$(dirname "$0")/../common/cpp-tool.sh"
#   build_tool ui_art ui_art ui_art        # folder, CMake target, program: sets $tool
#   "$tool" "$(content_root "$@")/Art/UI"  # the first argument, or the committed _Game
# Tools build beside each other in build/tools/ ($TF_TOOLS_BUILD to put them elsewhere).
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

content_root() {
  local root
  root="$(realpath -m "${1:-$repo/_Game}")"
  mkdir -p "$root"
  echo "$root"
}

build_tool() {
  local folder="$1" target="$2" program="$3"
  local build="${TF_TOOLS_BUILD:-$repo/build/tools}/$folder"
  cmake -S "$repo/tools/$folder" -B "$build" -G Ninja >/dev/null
  cmake --build "$build" --target "$target" >/dev/null
  tool="$build/$program"
}
