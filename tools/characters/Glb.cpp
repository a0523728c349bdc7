/*
 * Turns a Model into the bytes of a binary glTF file. WriteGlb goes through the nodes, meshes,
 * skins and clips in order, building JSON for each and passing the numeric arrays to a Builder,
 * which packs them into one binary buffer and returns the accessor index that the JSON then refers
 * to. Geometry, rotations, translations and bind matrices are flipped along z on the way. Cross
 * references are plain indices, so the order of the model's vectors is kept. The JSON and the
 * buffer are joined into the container last, once all sizes are known.
 */
#include "Glb.h"

#include <nlohmann/json.hpp>

#include <cstring>

namespace characters {
namespace {

using Json = nlohmann::ordered_json;

vec3 Mirror(vec3 v) { return {v.x, v.y, -v.z}; }
// Flipping z reverses the sense of turns about x and y but not about z. A quarter turn about y,
// (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707): it took +z to +x and now takes -z to +x.
vec4 MirrorQ(vec4 q) { return {-q.x, -q.y, q.z, q.w}; }

// Collects the binary buffer and its descriptions. Each Add creates one view and one accessor, so
// both lists grow in step.
struct Builder {
    std::string bin;
    Json views = Json::array(), accessors = Json::array();

    template <class T>
    int Add(const std::vector<T>& data, int componentType, const char* type, int count, int target, bool normalized = false,
            Json min = nullptr, Json max = nullptr) {
        while (bin.size() % 4) bin.push_back('\0');
        // Taken after the padding, since glTF wants data aligned to its component size, and four
        // bytes is the largest used here.
        const std::size_t offset = bin.size();
        const std::size_t bytes = data.size() * sizeof(T);
        bin.resize(offset + bytes);
        // An empty vector may have a null data pointer, which memcpy must not be given.
        if (bytes) std::memcpy(bin.data() + offset, data.data(), bytes);
        Json v = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}};
        // Zero means no target: animation data and bind matrices are not vertex or index buffers.
        if (target) v["target"] = target;
        views.push_back(v);
        Json a = {{"bufferView", views.size() - 1}, {"componentType", componentType}, {"count", count}, {"type", type}};
        if (normalized) a["normalized"] = true;
        if (!min.is_null()) {
            a["min"] = min;
            a["max"] = max;
        }
        accessors.push_back(a);
        return static_cast<int>(accessors.size() - 1);
    }
};

Json Floats(std::initializer_list<float> f) {
    Json j = Json::array();
    for (float x : f) j.push_back(x);
    return j;
}

}  // namespace

std::string WriteGlb(const Model& model) {
    Builder b;
    Json gltf;
    gltf["asset"] = {{"version", "2.0"}, {"generator", "tileforge characters tool"}};
    gltf["scene"] = 0;
    gltf["scenes"] = Json::array({Json{{"nodes", model.roots}}});

    Json nodes = Json::array();
    for (const Node& n : model.nodes) {
        Json j = {{"name", n.name}};
        vec3 t = Mirror(n.translation);
        vec4 q = MirrorQ(vec4(n.rotation.x, n.rotation.y, n.rotation.z, n.rotation.w));
        if (t != vec3(0)) j["translation"] = Floats({t.x, t.y, t.z});
        if (q != vec4(0, 0, 0, 1)) j["rotation"] = Floats({q.x, q.y, q.z, q.w});
        // Scale needs no mirroring: flipping z before and after a scale along the axes cancels
        // out.
        if (n.scale != vec3(1)) j["scale"] = Floats({n.scale.x, n.scale.y, n.scale.z});
        if (!n.children.empty()) j["children"] = n.children;
        if (n.mesh >= 0) j["mesh"] = n.mesh;
        if (n.skin >= 0) j["skin"] = n.skin;
        nodes.push_back(j);
    }
    gltf["nodes"] = nodes;

    // One white toon material: the colours are in the vertices.
    gltf["materials"] = Json::array({Json{{"name", "Toon"},
                                          {"pbrMetallicRoughness", {{"baseColorFactor", Floats({1, 1, 1, 1})}, {"metallicFactor", 0}}},
                                          {"extras", {{"shadowColor", Floats({model.shadowColor.r, model.shadowColor.g, model.shadowColor.b})}}}}});

    Json meshes = Json::array();
    for (const MeshData& m : model.meshes) {
        std::vector<float> pos, nrm;
        std::vector<std::uint8_t> col, joints;
        std::vector<float> weights;
        vec3 lo(1e30f), hi(-1e30f);
        for (const Vertex& v : m.vertices) {
            vec3 p = Mirror(v.position), n = Mirror(v.normal);
            // Bounds are taken after mirroring, because negating z swaps its minimum and maximum.
            // glTF requires them for positions.
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            pos.insert(pos.end(), {p.x, p.y, p.z});
            nrm.insert(nrm.end(), {n.x, n.y, n.z});
            // Adding 0.5 rounds to the nearest step instead of cutting off: 0.5 gives 127.5 + 0.5
            // = 128.
            for (int k = 0; k < 4; ++k) col.push_back(static_cast<std::uint8_t>(glm::clamp(v.color[k], 0.f, 1.f) * 255.f + 0.5f));
            // Four slots are required per vertex; only the first carries weight, so the bone moves
            // the vertex rigidly.
            joints.insert(joints.end(), {v.joint, 0, 0, 0});
            weights.insert(weights.end(), {1, 0, 0, 0});
        }
        const int count = static_cast<int>(m.vertices.size());
        Json attributes;
        attributes["POSITION"] = b.Add(pos, 5126, "VEC3", count, 34962, false, Floats({lo.x, lo.y, lo.z}), Floats({hi.x, hi.y, hi.z}));
        attributes["NORMAL"] = b.Add(nrm, 5126, "VEC3", count, 34962);
        attributes["COLOR_0"] = b.Add(col, 5121, "VEC4", count, 34962, true);
        if (m.skinned) {
            attributes["JOINTS_0"] = b.Add(joints, 5121, "VEC4", count, 34962);
            attributes["WEIGHTS_0"] = b.Add(weights, 5126, "VEC4", count, 34962);
        }
        // The index order stays as it is: the mirroring itself turns clockwise triangles into the
        // counter-clockwise ones glTF takes as front faces.
        int indices = b.Add(m.indices, 5125, "SCALAR", static_cast<int>(m.indices.size()), 34963);
        meshes.push_back({{"name", m.name}, {"primitives", Json::array({Json{{"attributes", attributes}, {"indices", indices}, {"material", 0}}})}});
    }
    // Left out when empty, as glTF does not allow empty arrays here; skins and animations follow
    // the same rule.
    if (!meshes.empty()) gltf["meshes"] = meshes;

    Json skins = Json::array();
    for (const Skin& s : model.skins) {
        std::vector<float> mats;
        const glm::mat4 S = glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, -1, 0), glm::vec4(0, 0, 0, 1));
        for (const glm::mat4& m : s.inverseBind) {
            // S is its own inverse, so this expresses the same transform in the mirrored space.
            glm::mat4 g = S * m * S;
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) mats.push_back(g[c][r]);
        }
        Json j = {{"joints", s.joints}, {"inverseBindMatrices", b.Add(mats, 5126, "MAT4", static_cast<int>(s.inverseBind.size()), 0)}};
        if (s.skeleton >= 0) j["skeleton"] = s.skeleton;
        skins.push_back(j);
    }
    if (!skins.empty()) gltf["skins"] = skins;

    Json animations = Json::array();
    for (const Clip& c : model.clips) {
        Json samplers = Json::array(), channels = Json::array();
        for (const Channel& ch : c.channels) {
            std::vector<float> out;
            for (vec4 v : ch.values) {
                if (ch.rotation) {
                    vec4 q = MirrorQ(v);
                    out.insert(out.end(), {q.x, q.y, q.z, q.w});
                } else {
                    vec3 t = Mirror(vec3(v));
                    out.insert(out.end(), {t.x, t.y, t.z});
                }
            }
            const int n = static_cast<int>(ch.times.size());
            // A channel must have at least one key, with times ascending, for the first and last
            // to be its minimum and maximum.
            int input = b.Add(ch.times, 5126, "SCALAR", n, 0, false, Floats({ch.times.front()}), Floats({ch.times.back()}));
            int output = b.Add(out, 5126, ch.rotation ? "VEC4" : "VEC3", n, 0);
            samplers.push_back({{"input", input}, {"output", output}, {"interpolation", "LINEAR"}});
            channels.push_back({{"sampler", samplers.size() - 1}, {"target", {{"node", ch.node}, {"path", ch.rotation ? "rotation" : "translation"}}}});
        }
        animations.push_back({{"name", c.name}, {"samplers", samplers}, {"channels", channels}});
    }
    if (!animations.empty()) gltf["animations"] = animations;

    while (b.bin.size() % 4) b.bin.push_back('\0');
    // Written after the final padding so that the length matches the binary chunk.
    gltf["buffers"] = Json::array({Json{{"byteLength", b.bin.size()}}});
    gltf["bufferViews"] = b.views;
    gltf["accessors"] = b.accessors;

    std::string json = gltf.dump();
    while (json.size() % 4) json.push_back(' ');
    // Writes the lowest byte first, as the container demands, whatever the machine's byte order.
    auto u32 = [](std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    std::string out = "glTF";
    u32(out, 2);
    // The total covers the 12-byte header and an 8-byte header before each of the two chunks.
    u32(out, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + b.bin.size()));
    u32(out, static_cast<std::uint32_t>(json.size()));
    out += "JSON";
    out += json;
    u32(out, static_cast<std::uint32_t>(b.bin.size()));
    // The explicit length keeps the terminating zero, which is part of the chunk type; a plain +=
    // would stop after three bytes.
    out.append("BIN\0", 4);
    out += b.bin;
    return out;
}

}  // namespace characters
