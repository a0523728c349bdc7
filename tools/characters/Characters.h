// The humanoid skeleton every character shares, the characters built on it, their clips and the
// weapon models.
#pragma once

#include "Glb.h"

#include <string>
#include <vector>

namespace characters {

// Bone order: hips first, the spine second, then the rest of the body and the limbs.
enum Bone {
    Hips, Spine, Chest, Neck, Head,
    UpperArmL, LowerArmL, HandL, UpperArmR, LowerArmR, HandR,
    UpperLegL, LowerLegL, FootL, UpperLegR, LowerLegR, FootR,
    BoneCount
};

struct BoneDef {
    const char* name;
    int parent;
    vec3 offset;  // from the parent, at rest
};
const std::vector<BoneDef>& Skeleton();
// Rest position of every bone in model space.
std::vector<vec3> RestPositions();

// Adds the skeleton's nodes under a root node named `rootName`; returns the index of the first bone
// node (bones follow in Bone order).
int AddSkeleton(Model& model, const std::string& rootName, vec3 rootScale);

struct CharacterLook {
    std::string name;
    vec3 scale{1};  // of the whole figure, bones included
};
// The four characters: Player, Brute, Rogue, Heavy.
std::vector<std::string> CharacterNames();
Model BuildCharacter(const std::string& name);

// Every clip, as a model with the skeleton and no mesh.
Model BuildClips();
std::vector<std::string> ClipNames();

// The weapon models: name (e.g. "Dagger1R") and model.
std::vector<std::pair<std::string, Model>> BuildWeapons();

}  // namespace characters
