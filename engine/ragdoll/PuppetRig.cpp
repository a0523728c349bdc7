#include "engine/ragdoll/PuppetRig.h"

#include <array>

namespace tf {

namespace {
// Masses are kept within a few times of each other (a light forearm on a heavy chest makes the joint
// solver jitter); shapes stay clear of their non-neighbours in the rest pose (arms beside the hips and chest, legs
// apart), so a standing puppet has no contacts of its own to fight.
using V = Vector3;
constexpr ColliderShape kBox = ColliderShape::Box, kCap = ColliderShape::Capsule, kBall = ColliderShape::Sphere;
const std::array<PuppetMuscleDef, PuppetRig::kMuscleCount> kHumanoid = {{
    {"Hips", nullptr, -1, kBox, 0, V(0.15f, 0.08f, 0.1f), V(0, -0.02f, 0), 0, 0.14f, V(0, 0, 0)},
    {"Spine", "Neck", 0, kBox, 0, V(0.14f, 0, 0.1f), V(0, 0, 0), 0, 0.2f, V(30, 30, 25)},
    {"Head", nullptr, 1, kBall, 0.19f, V(0, 0, 0), V(0, 0.21f, 0), 0, 0.08f, V(40, 45, 30)},
    {"UpperArm.L", "LowerArm.L", 1, kCap, 0.055f, V(0, 0, 0), V(0, 0, 0), 0, 0.06f, V(100, 70, 100)},
    {"LowerArm.L", "Hand.L", 3, kCap, 0.05f, V(0, 0, 0), V(0, 0, 0), 0.07f, 0.05f, V(140, 60, 140)},
    {"UpperArm.R", "LowerArm.R", 1, kCap, 0.055f, V(0, 0, 0), V(0, 0, 0), 0, 0.06f, V(100, 70, 100)},
    {"LowerArm.R", "Hand.R", 5, kCap, 0.05f, V(0, 0, 0), V(0, 0, 0), 0.07f, 0.05f, V(140, 60, 140)},
    {"UpperLeg.L", "LowerLeg.L", 0, kCap, 0.07f, V(0, 0, 0), V(0, 0, 0), 0, 0.1f, V(100, 30, 50)},
    {"LowerLeg.L", "Foot.L", 7, kCap, 0.06f, V(0, 0, 0), V(0, 0, 0), 0.04f, 0.08f, V(140, 25, 25)},
    {"UpperLeg.R", "LowerLeg.R", 0, kCap, 0.07f, V(0, 0, 0), V(0, 0, 0), 0, 0.1f, V(100, 30, 50)},
    {"LowerLeg.R", "Foot.R", 9, kCap, 0.06f, V(0, 0, 0), V(0, 0, 0), 0.04f, 0.08f, V(140, 25, 25)},
}};
}  // namespace

std::span<const PuppetMuscleDef> PuppetRig::Humanoid() { return kHumanoid; }

}  // namespace tf
