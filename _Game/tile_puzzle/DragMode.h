// DragMode: the axis of a drag. In ConnectionValidated it is the orientation of the new seam instead:
// Vertical for a seam between two columns, Horizontal for a seam between two rows.
#pragma once

namespace Game::Scripts::TilePuzzle {

enum class DragMode { None = 0, Horizontal = 1, Vertical = 2 };

}  // namespace Game::Scripts::TilePuzzle
