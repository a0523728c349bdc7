// The save-file front for people (`tileforge --show-saves`): where the saves live and, for each save of
// the SaveMaster, its file's contents and what the game makes of them. Reads only; the live save objects
// are left untouched.
#pragma once

#include <iosfwd>

namespace Game {

// Prints the report; 0 when the saves are known, 1 when there is no SaveMaster asset.
int ShowSaves(std::ostream& out);

}  // namespace Game
