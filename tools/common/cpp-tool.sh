# Sourced by the `regenerate` entry points of the C++ generators (tools/README.md):
#   source "$(dirname "$0")/../common/cpp-tool.sh"
#   build_tool ui_art ui_art ui_art          # folder, CMake target, program: sets $tool
#   "$tool" "$(output_dir "$@" _Game/Art/UI)"  # below the first argument, or in the repository itself
# Tools build beside each other in build/tools/ ($TF_TOOLS_BUILD to put them elsewhere).
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# output_dir [OUT] PATH: the folder PATH (a repository path) below OUT, made if missing.
output_dir() {
  local out="$repo"
  if [ $# -gt 1 ]; then
    out="$1"
    shift
  fi
  local dir
  dir="$(realpath -m "$out/$1")"
  mkdir -p "$dir"
  echo "$dir"
}

build_tool() {
  local folder="$1" target="$2" program="$3"
  local build="${TF_TOOLS_BUILD:-$repo/build/tools}/$folder"
  cmake -S "$repo/tools/$folder" -B "$build" -G Ninja >/dev/null
  cmake --build "$build" --target "$target" >/dev/null
  tool="$build/$program"
}
