// PuzzleDebugSection: the debug panel's "Puzzle" section: solve the picture on screen (it completes as if
// the last drag had just ended), shuffle it again, show the solved picture, and count the drags: made
// on this picture, the fewest it took as dealt, the fewest still needed. Registered at boot when
// the panel is attached; every button finds the running puzzle when pressed.
#pragma once

#include <string>

namespace Game::Scripts::TilePuzzle {
class TilePuzzle;
}

namespace Game::Debug {

// The section's drag count line, e.g. "Drags: 3 made, 5 at least (as dealt), 2 still needed".
std::string DragsLine(const Game::Scripts::TilePuzzle::TilePuzzle& puzzle);

// Puts every row and column in its place and lets the puzzle finish; false when there is nothing to solve.
bool SolvePuzzle(Game::Scripts::TilePuzzle::TilePuzzle& puzzle);
// Scrambles the dealt picture again; false when it is not ready.
bool ShufflePuzzle(Game::Scripts::TilePuzzle::TilePuzzle& puzzle);
// Adds the section to the running panel (the boot hook does this).
void RegisterPuzzleSection();

}  // namespace Game::Debug
