// ColliderOutlines: the panel's physics debug lines. Outlines every live collider (boxes, spheres,
// capsules; triggers in green, solid ones in cyan) as seen by the screen camera that draws its layer,
// into an ImGui draw list, so they sit over the scene. Only runs while switched on in the panel.
//   ColliderOutlines::Draw(ImGui::GetBackgroundDrawList());
#pragma once

struct ImDrawList;

namespace tf {

class ColliderOutlines {
public:
    // Returns the number of colliders outlined.
    static int Draw(ImDrawList& list);
};

}  // namespace tf
