// PuppetRig: the muscles of the humanoid skeleton, as the ragdoll builds them. Muscle 0 is the hips and
// muscle 1 the spine (they carry the body); from index 2 on come the head and the limbs, the parts a hit
// lets go limp. Each muscle names its bone, the bone its shape reaches to, the muscle it hangs from,
// its shape (sizes in the skeleton's unscaled metres, scaled with the armature), its share of the
// body's mass and the angular limits of its joint (degrees about the joint frame's x, y, z).
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <span>

namespace tf {

struct PuppetMuscleDef {
    const char* bone;
    const char* endBone;  // the shape runs from `bone` to it (capsules, the spine box); null: `offset`
    int parent;           // muscle index, -1 for the hips
    ColliderShape shape;
    float radius;         // capsule and sphere; the box's depth for the spine
    Vector3 half{0};      // box half extents (the spine's y comes from its length)
    Vector3 offset{0};    // shape centre from the bone, when there is no end bone
    float extend = 0;     // capsules: length added past the end bone (hands, feet)
    float massShare;
    Vector3 limits;       // symmetric angular limits about x, y, z
};

namespace PuppetRig {
constexpr int kMuscleCount = 11;
std::span<const PuppetMuscleDef> Humanoid();
}  // namespace PuppetRig

}  // namespace tf
