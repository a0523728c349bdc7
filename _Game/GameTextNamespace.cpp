// The game's namespace in texts: "_Game.Scripts.TilePuzzle.TilePuzzle". C++ reserves names that start
// with an underscore and a capital, so the code says Game::Scripts.
#include "engine/reflect/FieldVisitor.h"

namespace {
[[maybe_unused]] const bool kTextNamespace = (tf::detail::SetTextNamespace("Game.", "_Game."), true);
}  // namespace
