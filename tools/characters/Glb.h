// A small glTF 2.0 binary writer: nodes, one material per mesh part, skinned or rigid meshes with
// vertex colours, skins and linear animations. Everything is given in the game's left-handed space
// (+x right, +y up, +z forward) and mirrored into glTF's right-handed one on the way out, so the game's
// importer (which mirrors back) sees exactly what was built here. Output is byte-for-byte repeatable.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace characters {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

struct Vertex {
    vec3 position;
    vec3 normal;
    vec4 color{1};
    std::uint8_t joint = 0;  // one bone per vertex: rigid parts on a skeleton
};

struct MeshData {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // clockwise seen from the front
    bool skinned = false;
};

struct Node {
    std::string name;
    vec3 translation{0};
    quat rotation{1, 0, 0, 0};
    vec3 scale{1};
    std::vector<int> children;
    int mesh = -1;
    int skin = -1;
};

struct Skin {
    std::vector<int> joints;
    std::vector<glm::mat4> inverseBind;
    int skeleton = -1;
};

struct Channel {
    int node = 0;
    bool rotation = true;  // else translation
    std::vector<float> times;
    std::vector<vec4> values;  // rotations as (x, y, z, w)
};

struct Clip {
    std::string name;
    std::vector<Channel> channels;
};

struct Model {
    std::vector<Node> nodes;
    std::vector<int> roots;
    std::vector<MeshData> meshes;
    std::vector<Skin> skins;
    std::vector<Clip> clips;
    vec3 shadowColor{0.55f, 0.5f, 0.78f};  // the toon material's _SColor
};

// The .glb bytes of the model.
std::string WriteGlb(const Model& model);

}  // namespace characters
