// SeamMarks: with high-contrast seams (tf::Accessibility::highContrast), a dashed dark bar along every
// seam between two rows or two columns that do not belong together, so a wrong neighbour is told by a
// shape as well as by the picture's colours; a correct join has none, its tiles meet cleanly. The bars
// are quads in the tiles' plane, just in front of them, on the tiles' layer; they hide while a block
// is dragged and whenever the option is off (the default look). The puzzle updates them after its
// frame.
//   marks.Update(grid, puzzle.CurrentDragMode() == DragMode::None && puzzle.IsReady());
#pragma once

#include "engine/object/Object.h"

#include <memory>
#include <vector>

namespace tf {
class GameObject;
class Material;
class Mesh;
}  // namespace tf

namespace Game::Scripts::TilePuzzle {

class TilesGrid;

class SeamMarks {
public:
    static constexpr int kDashes = 5;          // per tile length of a seam
    static constexpr float kThickness = 0.07f;  // of a tile's shorter side
    SeamMarks() = default;
    ~SeamMarks();
    SeamMarks(const SeamMarks&) = delete;
    SeamMarks& operator=(const SeamMarks&) = delete;

    void Update(const TilesGrid& grid, bool settled);
    // Dashes drawn now (tests).
    int shownDashes() const { return shown_; }
    void Clear();

private:
    tf::GameObject* Dash(std::size_t index, const TilesGrid& grid);
    std::vector<tf::Ref<tf::GameObject>> dashes_;
    std::shared_ptr<tf::Material> material_;
    std::shared_ptr<tf::Mesh> mesh_;
    int shown_ = 0;
};

}  // namespace Game::Scripts::TilePuzzle
