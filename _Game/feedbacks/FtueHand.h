// FtueHand: on the first level's tutorial hint, the feedback layer's hand shows the player a drag that
// makes a join: it presses a tile of the puzzle, drags its row (or column) to where it belongs, lets go
// and fades, then shows it again while the hint is up. The drag is one the puzzle bot would play on
// the grid as it is. It starts when its object is shown and stops, hiding the hand, when it goes.
//   {"$type": "FtueHand"}   on the hint object of MenuFTUE's template
#pragma once

#include "_Game/autoplay/PuzzleBot.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/routine/Routine.h"

namespace Game::Scripts::TilePuzzle {
class TilePuzzle;
}

namespace Game {

class FtueHand final : public tf::Behaviour {
public:
    float dragTime = 0.8f;   // real seconds of the drag
    float pause = 0.6f;      // real seconds between two showings
    float firstDelay = 0.4f;  // real seconds before the first, while the puzzle slides in

    template <class V> void Fields(V& v) { v("dragTime", dragTime); v("pause", pause); v("firstDelay", firstDelay); }
    TF_VISIT_FIELDS

    int Shown() const { return _shown; }
    // The drag the hand shows on this puzzle now: one that adds a join, else the first row down by one.
    static PuzzleBot::Plan Choose(const Game::Scripts::TilePuzzle::TilePuzzle& puzzle);

    void OnEnable() override;
    void OnDisable() override;

private:
    tf::Routine Demonstrate();
    int _shown = 0;
};

}  // namespace Game
