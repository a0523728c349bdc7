/*
 * Turns the bytes of a .glb or .gltf model into a Prefab whose sub-assets are its textures,
 * materials, meshes and animation clips, and whose description is a JSON tree of its nodes. Import
 * checks nesting depth and file URIs, lets tinygltf parse, then runs Importer, which fills arrays
 * indexed like the glTF lists and reads number data through Reader. Later steps look up what
 * earlier ones stored, so their order matters. All of them share one error string, and a failure
 * ends the import with null. Two static initialisers at the end register the loader for both
 * extensions.
 */
#include "engine/animation/GltfImporter.h"

#include "engine/animation/AnimationClip.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentPath.h"
#include "engine/reflect/JsonDocument.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

#include <fmt/format.h>
#include <glm/gtx/matrix_decompose.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <unordered_set>

namespace tf {
namespace {

using OJson = nlohmann::ordered_json;
constexpr std::size_t kMaxElements = 1u << 22;  // per accessor: far more than a phone model needs

// Reads accessors with every bound checked: a cut or lying file gives an error, never a bad read.
struct Reader {
    const tinygltf::Model& m;
    std::string& why;

    bool Fail(const std::string& message) {
        why = message;
        return false;
    }

    // Elements of an accessor as floats (normalised integers scaled to 0..1 or -1..1), `comps` each.
    bool Read(int index, std::vector<float>& out, int& comps, const char* what) {
        // The index is compared as a signed number first, because tinygltf uses -1 for a reference
        // that is absent.
        if (index < 0 || index >= static_cast<int>(m.accessors.size()))
            return Fail(std::string(what) + ": accessor " + std::to_string(index) + " does not exist");
        const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(index)];
        // Both helpers return -1 for a type they do not know. The cap of 16 components is a 4x4
        // matrix, the largest element glTF has.
        comps = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
        if (comps <= 0 || comps > 16 || size <= 0)
            return Fail(std::string(what) + ": accessor " + std::to_string(index) + " has an unknown type");
        if (a.sparse.isSparse) return Fail(std::string(what) + ": sparse accessors are not supported");
        // Tested before the allocation below, so a false count in the file cannot ask for
        // unbounded memory. At the limit of 4194304 elements, an accessor of 4x4 matrices already
        // takes 256 MiB as floats.
        if (a.count > kMaxElements) return Fail(std::string(what) + ": accessor " + std::to_string(index) + " is too large");
        out.assign(a.count * static_cast<std::size_t>(comps), 0.f);
        if (a.bufferView < 0) return true;  // all zeros, as the format says
        if (a.bufferView >= static_cast<int>(m.bufferViews.size()))
            return Fail(std::string(what) + ": buffer view " + std::to_string(a.bufferView) + " does not exist");
        const tinygltf::BufferView& v = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size()))
            return Fail(std::string(what) + ": buffer " + std::to_string(v.buffer) + " does not exist");
        const auto& data = m.buffers[static_cast<std::size_t>(v.buffer)].data;
        // Sizes are summed in 64 bits, so they do not wrap where size_t has 32. A byteStride of 0
        // means the elements are packed one after another.
        const std::uint64_t element = static_cast<std::uint64_t>(comps) * static_cast<std::uint64_t>(size);
        const std::uint64_t stride = v.byteStride ? v.byteStride : element;
        const std::uint64_t start = static_cast<std::uint64_t>(v.byteOffset) + a.byteOffset;
        // Two ranges are checked: the view within its buffer, and the accessor within its view.
        // The last element needs only its own bytes, not a full stride: three float VEC3 with
        // stride 16 need 16 * 2 + 12 = 44 bytes, not 48.
        if (static_cast<std::uint64_t>(v.byteOffset) + v.byteLength > data.size() ||
            (a.count > 0 && static_cast<std::uint64_t>(a.byteOffset) + stride * (a.count - 1) + element > v.byteLength))
            return Fail(std::string(what) + ": accessor " + std::to_string(index) + " reaches past the end of its buffer");
        const unsigned char* base = data.data() + start;
        for (std::size_t i = 0; i < a.count; ++i) {
            const unsigned char* e = base + stride * i;
            for (int c = 0; c < comps; ++c) {
                // Multi-byte values are copied out with memcpy, because nothing guarantees that an
                // offset in the file is aligned for its type.
                const unsigned char* p = e + static_cast<std::size_t>(c * size);
                float f = 0;
                switch (a.componentType) {
                    case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&f, p, 4); break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: f = *p / (a.normalized ? 255.f : 1.f); break;
                    case TINYGLTF_COMPONENT_TYPE_BYTE:
                        f = static_cast<float>(static_cast<std::int8_t>(*p));
                        // Signed bytes reach -128, and -128 / 127 is about -1.008, so the result
                        // is clamped to keep the range at -1..1. The signed short case does the
                        // same with 32767.
                        if (a.normalized) f = std::max(f / 127.f, -1.f);
                        break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                        std::uint16_t s;
                        std::memcpy(&s, p, 2);
                        f = s / (a.normalized ? 65535.f : 1.f);
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_SHORT: {
                        std::int16_t s;
                        std::memcpy(&s, p, 2);
                        f = static_cast<float>(s);
                        if (a.normalized) f = std::max(f / 32767.f, -1.f);
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                        std::uint32_t u;
                        std::memcpy(&u, p, 4);
                        // A float holds whole numbers exactly only up to 2^24 (16777216); larger
                        // ones are rounded. Meshes relies on its vertex limit to keep valid
                        // indices below that.
                        f = static_cast<float>(u);
                        break;
                    }
                    // Reached by component types that tinygltf knows the size of but that have no
                    // case here, such as INT and DOUBLE.
                    default: return Fail(std::string(what) + ": accessor " + std::to_string(index) + " has an unknown component type");
                }
                // NaN and infinity stop here, so callers can compare, clamp and divide the values
                // without testing for them again.
                if (!std::isfinite(f)) return Fail(std::string(what) + ": accessor " + std::to_string(index) + " holds a non-finite number");
                // The output is packed whatever the stride was: component c of element i lands at
                // i * comps + c.
                out[i * static_cast<std::size_t>(comps) + static_cast<std::size_t>(c)] = f;
            }
        }
        return true;
    }

    // Read for callers that accept a single component count. On a mismatch `out` has already been
    // overwritten, so its contents mean nothing after false.
    bool ReadComps(int index, int want, std::vector<float>& out, const char* what) {
        int comps = 0;
        if (!Read(index, out, comps, what)) return false;
        if (comps != want)
            return Fail(std::string(what) + ": accessor " + std::to_string(index) + " has " + std::to_string(comps) +
                        " components, " + std::to_string(want) + " expected");
        return true;
    }
};

// glTF is right-handed; mirroring z makes it ours.
Vector3 Mirror(Vector3 v) { return {v.x, v.y, -v.z}; }
// Mirroring z turns the sense of rotations about x and y but leaves those about z alone, hence the
// two negated components. The constructor takes w first.
Quaternion Mirror(const Quaternion& q) { return Quaternion(q.w, -q.x, -q.y, q.z); }
// With s = scale(1, 1, -1), which is its own inverse, s * m * s takes a mirrored point back,
// applies m and mirrors the result. Only entries with exactly one index on z change sign: a
// translation of (1, 2, 3) becomes (1, 2, -3), and a plain scale stays as it is.
Matrix4x4 Mirror(const Matrix4x4& m) {
    const Matrix4x4 s = glm::scale(Matrix4x4(1), Vector3(1, 1, -1));
    return s * m * s;
}

// Makes a name that is not yet in the caller's set and adds it. Three nodes called "Arm" become
// "Arm", "Arm_2" and "Arm_3"; if the set already holds a literal "Arm_2", the counter moves on to
// the next free number. An empty name starts from the fallback.
std::string Unique(std::string name, const std::string& fallback, std::unordered_set<std::string>& used) {
    if (name.empty()) name = fallback;
    std::string candidate = name;
    for (int i = 2; used.count(candidate); ++i) candidate = name + "_" + std::to_string(i);
    used.insert(candidate);
    return candidate;
}

// What Node needs to know of an imported mesh. `maxJoint` is the highest joint that any vertex
// uses with a weight above zero, or -1 for none. It is kept because the skin, and so its joint
// count, is known only at the node that uses the mesh.
struct MeshPart {
    std::shared_ptr<Mesh> mesh;
    std::vector<int> materials;  // glTF material per submesh (-1: default)
    int maxJoint = -1;
};

// The conversion of one parsed model. `file`, `m` and `why` are references, so the objects behind
// them must outlive the importer. The name lists and `meshes` gain one entry per glTF item in file
// order, which lets a glTF index address them directly. Run calls the steps in the order their
// data requires.
struct Importer {
    const std::string& file;
    const tinygltf::Model& m;
    std::string& why;
    std::string base;  // the asset path of the prefab: sub-assets are base#name
    // Filled while the steps run. After a failure Import does not hand it out, so a half-built
    // prefab goes away with the importer.
    std::shared_ptr<Prefab> prefab = std::make_shared<Prefab>();
    std::vector<std::string> meshNames, materialNames, nodeNames;
    std::vector<MeshPart> meshes;
    // Parent node of each node, or -1 for a root; filled by Hierarchy and used by Run to choose
    // and check the roots.
    std::vector<int> parent;

    bool Fail(const std::string& message) {
        why = file + ": " + message;
        return false;
    }

    // Makes one Texture2D per glTF texture, so an image used by two textures is converted twice.
    // `out` keeps the indices of the glTF list: a texture without a source leaves a null entry,
    // which Materials skips.
    bool Textures(std::vector<std::shared_ptr<Texture2D>>& out) {
        out.resize(m.textures.size());
        for (std::size_t i = 0; i < m.textures.size(); ++i) {
            int src = m.textures[i].source;
            if (src < 0) continue;
            if (src >= static_cast<int>(m.images.size())) return Fail("textures[" + std::to_string(i) + "]: image does not exist");
            const tinygltf::Image& img = m.images[static_cast<std::size_t>(src)];
            const int w = img.width, h = img.height, c = img.component;
            // The pixel count must match the size exactly, since the copy below indexes by width,
            // height and channels. Only 8-bit images pass. tinygltf is built here without external
            // image loading, so a texture whose image is a separate file has no pixels and fails
            // at this point.
            if (w <= 0 || h <= 0 || c < 1 || c > 4 || img.bits != 8 ||
                img.image.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * static_cast<std::size_t>(c))
                return Fail("images[" + std::to_string(src) + "]: cannot be decoded");
            auto tex = std::make_shared<Texture2D>(w, h);
            std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // glTF rows run top first; ours bottom first.
                    const std::uint8_t* s = &img.image[(static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * static_cast<std::size_t>(c)];
                    // With h = 4, output row y = 0 takes source row 3 and output row 3 takes
                    // source row 0. The uv flip in Meshes matches this.
                    std::uint8_t* d = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
                    d[0] = s[0];
                    // One or two channels are grey, or grey with alpha: grey is repeated into
                    // green and blue, and the second channel becomes alpha. Without an alpha
                    // channel the pixel is opaque.
                    d[1] = c >= 3 ? s[1] : s[0];
                    d[2] = c >= 3 ? s[2] : s[0];
                    d[3] = c == 4 ? s[3] : c == 2 ? s[1] : 255;
                }
            tex->SetPixels32(rgba);
            tex->SetName("Texture" + std::to_string(i));
            prefab->AddSubAsset("Texture" + std::to_string(i), tex);
            out[i] = tex;
        }
        return true;
    }

    // Makes a Toon material for each glTF material, taking the base colour, the base texture and
    // an optional "shadowColor" from the extras. It pushes exactly one name per material, so an
    // index checked against m.materials also fits materialNames.
    bool Materials(const std::vector<std::shared_ptr<Texture2D>>& textures) {
        std::unordered_set<std::string> used;
        for (std::size_t i = 0; i < m.materials.size(); ++i) {
            const tinygltf::Material& g = m.materials[i];
            auto mat = Material::Create("Toon");
            if (!mat) return Fail("the toon shader is missing");
            const auto& f = g.pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4) mat->SetColor(Color(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]), static_cast<float>(f[3])));
            int t = g.pbrMetallicRoughness.baseColorTexture.index;
            if (t >= static_cast<int>(textures.size())) return Fail("materials[" + std::to_string(i) + "]: texture does not exist");
            if (t >= 0 && textures[static_cast<std::size_t>(t)]) mat->SetMainTexture(textures[static_cast<std::size_t>(t)]);
            if (g.extras.Has("shadowColor")) {
                const tinygltf::Value& sc = g.extras.Get("shadowColor");
                // A shadowColor that is no array, or is shorter than three, is ignored without an
                // error. An entry that is not a number counts as 0: [0.5, "x", 0.2] gives (0.5, 0,
                // 0.2). Alpha is fixed at 1.
                if (sc.IsArray() && sc.ArrayLen() >= 3) {
                    float rgb[3];
                    for (int k = 0; k < 3; ++k) rgb[k] = sc.Get(k).IsNumber() ? static_cast<float>(sc.Get(k).GetNumberAsDouble()) : 0.f;
                    mat->SetColor(ShaderIDs::SColor(), Color(rgb[0], rgb[1], rgb[2], 1));
                }
            }
            std::string name = Unique(g.name, "Material" + std::to_string(i), used);
            mat->SetName(name);
            materialNames.push_back(name);
            prefab->AddSubAsset(name, mat);
        }
        return true;
    }

    // Joins all primitives of a glTF mesh into one Mesh: their vertices are appended to shared
    // arrays, and each primitive becomes a submesh with its own material. Needs no other step's
    // results; material indices are checked against the model itself.
    bool Meshes() {
        Reader r{m, why};
        std::unordered_set<std::string> used;
        for (std::size_t i = 0; i < m.meshes.size(); ++i) {
            const tinygltf::Mesh& g = m.meshes[i];
            const std::string where = "meshes[" + std::to_string(i) + "]";
            std::vector<Vector3> pos, nrm;
            std::vector<Vector2> uv;
            std::vector<Color> col;
            std::vector<BoneWeight> weights;
            std::vector<std::vector<std::uint32_t>> subs;
            MeshPart part;
            bool anyNormals = false, anyUV = false, anyColors = false, anySkin = false;
            // One primitive with JOINTS_0 makes the whole mesh skinned. This is settled before the
            // main loop so that `weights` grows along with `pos` at every primitive and both end
            // up the same length.
            for (const auto& p : g.primitives)
                if (p.attributes.count("JOINTS_0")) anySkin = true;
            for (std::size_t k = 0; k < g.primitives.size(); ++k) {
                const tinygltf::Primitive& p = g.primitives[k];
                const std::string pw = where + ".primitives[" + std::to_string(k) + "]";
                // In tinygltf, -1 stands for a mode that was not set; glTF's default is triangles.
                if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) return Fail(pw + ": only triangles are supported");
                auto attr = [&](const char* name) { auto it = p.attributes.find(name); return it == p.attributes.end() ? -1 : it->second; };
                std::vector<float> a;
                if (attr("POSITION") < 0) return Fail(pw + ": no POSITION");
                if (!r.ReadComps(attr("POSITION"), 3, a, "POSITION")) return Fail(pw + ": " + why);
                // `first` is where this primitive's vertices begin in the shared arrays.
                // Attributes are written from there, and indices, which count from the primitive's
                // own first vertex, are shifted by it.
                const std::size_t first = pos.size(), n = a.size() / 3;
                if (first + n > (1u << 24)) return Fail(pw + ": too many vertices");
                for (std::size_t v = 0; v < n; ++v) pos.push_back(Mirror(Vector3(a[v * 3], a[v * 3 + 1], a[v * 3 + 2])));
                // Each array is padded to the length of `pos` with a neutral value, so a primitive
                // lacking an attribute still keeps the arrays parallel. If only some primitives
                // have normals, the others keep this up vector, because normals are recalculated
                // only when no primitive brought any.
                nrm.resize(pos.size(), Vector3(0, 1, 0));
                uv.resize(pos.size(), Vector2(0));
                col.resize(pos.size(), Color::white());
                if (anySkin) weights.resize(pos.size());
                if (attr("NORMAL") >= 0) {
                    if (!r.ReadComps(attr("NORMAL"), 3, a, "NORMAL") || a.size() != n * 3) return Fail(pw + ": " + (why.empty() ? "NORMAL count differs" : why));
                    for (std::size_t v = 0; v < n; ++v) nrm[first + v] = Mirror(Vector3(a[v * 3], a[v * 3 + 1], a[v * 3 + 2]));
                    anyNormals = true;
                }
                if (attr("TEXCOORD_0") >= 0) {
                    if (!r.ReadComps(attr("TEXCOORD_0"), 2, a, "TEXCOORD_0") || a.size() != n * 2) return Fail(pw + ": " + (why.empty() ? "TEXCOORD_0 count differs" : why));
                    // glTF measures v from the top of the image, while textures are stored bottom
                    // row first here, so v = 0 becomes 1 and v = 0.25 becomes 0.75.
                    for (std::size_t v = 0; v < n; ++v) uv[first + v] = Vector2(a[v * 2], 1.f - a[v * 2 + 1]);
                    anyUV = true;
                }
                if (attr("COLOR_0") >= 0) {
                    int comps = 0;
                    // Uses Read rather than ReadComps because glTF allows colours with three or
                    // four components; with three, alpha is set to 1.
                    if (!r.Read(attr("COLOR_0"), a, comps, "COLOR_0")) return Fail(pw + ": " + why);
                    if ((comps != 3 && comps != 4) || a.size() != n * static_cast<std::size_t>(comps)) return Fail(pw + ": COLOR_0 does not match the vertices");
                    for (std::size_t v = 0; v < n; ++v) {
                        const float* c = &a[v * static_cast<std::size_t>(comps)];
                        col[first + v] = Color(c[0], c[1], c[2], comps == 4 ? c[3] : 1.f);
                    }
                    anyColors = true;
                }
                if (attr("JOINTS_0") >= 0 || attr("WEIGHTS_0") >= 0) {
                    std::vector<float> j, w;
                    // A primitive with only one of the two attributes is refused. That also covers
                    // WEIGHTS_0 in a mesh without any JOINTS_0, where `weights` was not sized and
                    // the loop below would index past its end.
                    if (attr("JOINTS_0") < 0 || attr("WEIGHTS_0") < 0) return Fail(pw + ": JOINTS_0 and WEIGHTS_0 come together");
                    if (!r.ReadComps(attr("JOINTS_0"), 4, j, "JOINTS_0") || !r.ReadComps(attr("WEIGHTS_0"), 4, w, "WEIGHTS_0"))
                        return Fail(pw + ": " + why);
                    if (j.size() != n * 4 || w.size() != n * 4) return Fail(pw + ": JOINTS_0 or WEIGHTS_0 does not match the vertices");
                    for (std::size_t v = 0; v < n; ++v) {
                        BoneWeight& bw = weights[first + v];
                        float sum = 0;
                        for (int c = 0; c < 4; ++c) {
                            // Negative weights count as 0. The joint index of an unused influence
                            // is neither checked nor kept: it is stored as 0, so leftover values
                            // in unused slots do not fail the import.
                            float joint = j[v * 4 + static_cast<std::size_t>(c)], weight = std::max(w[v * 4 + static_cast<std::size_t>(c)], 0.f);
                            if (weight > 0 && (joint < 0 || joint >= RenderDevice::kMaxBones)) return Fail(pw + ": joint index " + fmt::format("{}", joint) + " is out of range");
                            bw.boneIndex[c] = weight > 0 ? static_cast<std::uint8_t>(joint) : 0;
                            bw.weight[c] = weight;
                            sum += weight;
                            if (weight > 0) part.maxJoint = std::max(part.maxJoint, static_cast<int>(joint));
                        }
                        // Scales the weights to a sum of 1: 0.5, 0.25, 0, 0 has sum 0.75 and
                        // becomes about 0.667, 0.333, 0, 0.
                        if (sum > 0) {
                            for (float& x : bw.weight) x /= sum;
                        } else {
                            // A vertex without any weight follows joint 0 completely; its indices
                            // were all set to 0 above. Dividing by the zero sum would give NaN.
                            bw.weight[0] = 1;
                        }
                    }
                }
                std::vector<std::uint32_t> tris;
                if (p.indices >= 0) {
                    if (!r.ReadComps(p.indices, 1, a, "indices")) return Fail(pw + ": " + why);
                    tris.reserve(a.size());
                    for (float x : a) {
                        // The indices came through floats. As n cannot exceed 2^24, every index
                        // below n is held exactly, and a larger one that was rounded is still not
                        // below n, so it is refused here.
                        if (!(x >= 0 && x < static_cast<float>(n))) return Fail(pw + ": index " + fmt::format("{}", x) + " is past the " + std::to_string(n) + " vertices");
                        // The shift is done in integers, after the cast. With first = 100, index 5
                        // becomes 105.
                        tris.push_back(static_cast<std::uint32_t>(first) + static_cast<std::uint32_t>(x));
                    }
                } else {
                    // A primitive without indices uses its vertices in order, three to a triangle;
                    // the multiple-of-three check below applies to it too.
                    for (std::size_t v = 0; v < n; ++v) tris.push_back(static_cast<std::uint32_t>(first + v));
                }
                if (tris.size() % 3) return Fail(pw + ": the index count is not a multiple of three");
                // Checked here so that Node can look up materialNames without a test of its own;
                // -1 passes and later means the default material.
                if (p.material >= static_cast<int>(m.materials.size())) return Fail(pw + ": material " + std::to_string(p.material) + " does not exist");
                subs.push_back(std::move(tris));
                part.materials.push_back(p.material);
            }
            auto mesh = std::make_shared<Mesh>();
            mesh->SetVertices(std::move(pos));
            if (anyUV) mesh->SetUVs(std::move(uv));
            if (anyColors) mesh->SetColors(std::move(col));
            // A mesh without primitives still gets one submesh, an empty one.
            mesh->SetSubMeshCount(std::max<int>(1, static_cast<int>(subs.size())));
            for (std::size_t s = 0; s < subs.size(); ++s) mesh->SetTriangles(std::move(subs[s]), static_cast<int>(s));
            if (anyNormals)
                mesh->SetNormals(std::move(nrm));
            else
                mesh->RecalculateNormals();
            if (anySkin) mesh->SetBoneWeights(std::move(weights));
            mesh->RecalculateBounds();
            // Names are given after the data is complete, in the same order as `meshes`, so
            // meshNames[i] and meshes[i] describe the same glTF mesh.
            std::string name = Unique(g.name, "Mesh" + std::to_string(i), used);
            mesh->SetName(name);
            meshNames.push_back(name);
            prefab->AddSubAsset(name, mesh);
            part.mesh = std::move(mesh);
            meshes.push_back(std::move(part));
        }
        return true;
    }

    // Gives each node a unique name and a parent, and proves that the nodes form a forest of
    // limited depth. Node recurses through the children without checks of its own, so this has to
    // succeed before it runs.
    bool Hierarchy() {
        const int count = static_cast<int>(m.nodes.size());
        parent.assign(static_cast<std::size_t>(count), -1);
        std::unordered_set<std::string> used;
        for (int i = 0; i < count; ++i) {
            nodeNames.push_back(Unique(m.nodes[static_cast<std::size_t>(i)].name, "Node" + std::to_string(i), used));
            for (int c : m.nodes[static_cast<std::size_t>(i)].children) {
                if (c < 0 || c >= count) return Fail("nodes[" + std::to_string(i) + "]: child " + std::to_string(c) + " does not exist");
                // Also catches a child listed twice by the same parent, and a node listing itself.
                // With at most one parent per node, walking the children from a root meets each
                // node once.
                if (parent[static_cast<std::size_t>(c)] != -1 || c == i) return Fail("nodes[" + std::to_string(c) + "] has more than one parent");
                parent[static_cast<std::size_t>(c)] = i;
            }
        }
        // Each node's depth, walking up to a node already known: a cycle never reaches a root, and the
        // prefab is built by recursion, so a chain deeper than kMaxNodeDepth is refused.
        std::vector<int> depth(static_cast<std::size_t>(count), -1);
        // The nodes passed on one walk upwards, deepest first. Keeping the depths found means that
        // later walks stop early, so a long chain is not climbed again from each of its nodes.
        std::vector<int> path;
        for (int i = 0; i < count; ++i) {
            path.clear();
            int p = i;
            while (p >= 0 && depth[static_cast<std::size_t>(p)] < 0) {
                path.push_back(p);
                // A walk without repeats has at most `count` nodes. With two nodes that are each
                // other's child, the path goes 0, 1, 0, and its third entry exceeds the count of
                // 2.
                if (static_cast<int>(path.size()) > count) return Fail("nodes[" + std::to_string(i) + "] is its own ancestor");
                p = parent[static_cast<std::size_t>(p)];
            }
            // The walk ended either above a root, where counting starts from 0, or at a node of
            // known depth. For node 0 under 1 under 2, the path is 0, 1, 2; going through it
            // backwards gives node 2 depth 1, node 1 depth 2 and node 0 depth 3.
            int d = p >= 0 ? depth[static_cast<std::size_t>(p)] : 0;
            for (auto it = path.rbegin(); it != path.rend(); ++it) {
                depth[static_cast<std::size_t>(*it)] = ++d;
                if (d > GltfImporter::kMaxNodeDepth)
                    return Fail("nodes[" + std::to_string(*it) + "]: nested deeper than " +
                                std::to_string(GltfImporter::kMaxNodeDepth) + " nodes");
            }
        }
        return true;
    }

    // A reference to a node's object in the description. It must use the same node + 1 that Node
    // writes as "$id", or bones would point at the wrong objects.
    OJson Ref(int node) { return OJson{{"$id", node + 1}}; }

    // Writes node `i` and, by recursion, everything below it as a JSON object: transform,
    // components, children. Meshes and materials are named by asset path, `base` + "#" + name,
    // which must be the names the sub-assets were added under. Bones are references by id, so they
    // may point at nodes written earlier or later.
    bool Node(int i, OJson& out) {
        const tinygltf::Node& n = m.nodes[static_cast<std::size_t>(i)];
        const std::string where = "nodes[" + std::to_string(i) + "]";
        Vector3 t(0), s(1);
        Quaternion q;
        if (n.matrix.size() == 16) {
            Matrix4x4 mat;
            // glTF and glm both store matrices by column, so entry 13 goes to column 3, row 1: the
            // y of the translation. The bind matrices further down are read the same way.
            for (int k = 0; k < 16; ++k) mat[k / 4][k % 4] = static_cast<float>(n.matrix[static_cast<std::size_t>(k)]);
            glm::vec3 skew;
            glm::vec4 persp;
            glm::quat rot;
            // Only translation, rotation and scale are carried on; skew and perspective have no
            // place in the description and are dropped.
            if (!glm::decompose(mat, s, rot, t, skew, persp)) return Fail(where + ": matrix cannot be decomposed");
            q = rot;
        } else {
            if (n.translation.size() == 3) t = Vector3(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]), static_cast<float>(n.translation[2]));
            if (n.rotation.size() == 4) q = Quaternion(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
            if (n.scale.size() == 3) s = Vector3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2]));
        }
        // The scale is left alone, since mirroring an axis does not change a scale along the axes.
        t = Mirror(t);
        q = Mirror(q);
        // Narrowing from double or decomposing a matrix can give a non-finite number, which the
        // JSON writer would turn into null.
        for (float x : {t.x, t.y, t.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z})
            if (!std::isfinite(x)) return Fail(where + ": transform is not finite");
        out = OJson::object();
        out["$id"] = i + 1;
        out["name"] = nodeNames[static_cast<std::size_t>(i)];
        out["position"] = {t.x, t.y, t.z};
        // Written as x, y, z, w, unlike the Quaternion constructor, which takes w first.
        out["rotation"] = {q.x, q.y, q.z, q.w};
        out["scale"] = {s.x, s.y, s.z};
        OJson comps = OJson::array();
        if (n.mesh >= 0) {
            if (n.mesh >= static_cast<int>(meshes.size())) return Fail(where + ": mesh " + std::to_string(n.mesh) + " does not exist");
            const MeshPart& part = meshes[static_cast<std::size_t>(n.mesh)];
            OJson mats = OJson::array();
            // One entry per submesh, in submesh order; a primitive without a material gets the
            // built-in default.
            for (int mi : part.materials) mats.push_back(mi < 0 ? std::string("builtin:Default-Material") : base + "#" + materialNames[static_cast<std::size_t>(mi)]);
            std::string meshPath = base + "#" + meshNames[static_cast<std::size_t>(n.mesh)];
            if (n.skin >= 0) {
                if (n.skin >= static_cast<int>(m.skins.size())) return Fail(where + ": skin " + std::to_string(n.skin) + " does not exist");
                const tinygltf::Skin& skin = m.skins[static_cast<std::size_t>(n.skin)];
                const std::string sw = "skins[" + std::to_string(n.skin) + "]";
                // The renderer draws at most kMaxBones bones, so a larger skin is refused as a
                // whole rather than cut.
                if (skin.joints.empty() || skin.joints.size() > static_cast<std::size_t>(RenderDevice::kMaxBones))
                    return Fail(sw + ": " + std::to_string(skin.joints.size()) + " joints (1 to " + std::to_string(RenderDevice::kMaxBones) + " are drawn)");
                // Meshes checked the joints only against kMaxBones. This compares them with the
                // skin actually used, and does so at each node, because several nodes may pair the
                // same mesh with different skins.
                if (part.maxJoint >= static_cast<int>(skin.joints.size()))
                    return Fail(where + ": the mesh uses joint " + std::to_string(part.maxJoint) + " of a skin with " + std::to_string(skin.joints.size()));
                if (!part.mesh->isSkinned() && part.mesh->boneWeights().empty()) return Fail(where + ": a skinned node's mesh has no JOINTS_0");
                OJson bones = OJson::array();
                for (int j : skin.joints) {
                    if (j < 0 || j >= static_cast<int>(m.nodes.size())) return Fail(sw + ": joint node " + std::to_string(j) + " does not exist");
                    bones.push_back(Ref(j));
                }
                // Identity matrices stand when the skin has no inverseBindMatrices, which is
                // glTF's default.
                std::vector<Matrix4x4> bind(skin.joints.size(), Matrix4x4(1));
                if (skin.inverseBindMatrices >= 0) {
                    Reader r{m, why};
                    std::vector<float> a;
                    if (!r.ReadComps(skin.inverseBindMatrices, 16, a, "inverseBindMatrices")) return Fail(sw + ": " + why);
                    if (a.size() != bind.size() * 16) return Fail(sw + ": inverseBindMatrices does not match the joints");
                    for (std::size_t b = 0; b < bind.size(); ++b) {
                        Matrix4x4 mat;
                        for (int k = 0; k < 16; ++k) mat[k / 4][k % 4] = a[b * 16 + static_cast<std::size_t>(k)];
                        bind[b] = Mirror(mat);
                    }
                }
                // The bind poses belong to the mesh; a mesh shared by two skins keeps the first's.
                if (part.mesh->bindposes().empty()) part.mesh->SetBindposes(std::move(bind));
                // The skeleton node is optional in glTF; when it is absent or out of range, the
                // first joint serves as root bone. The list of joints is known not to be empty
                // here.
                int root = skin.skeleton >= 0 && skin.skeleton < static_cast<int>(m.nodes.size()) ? skin.skeleton : skin.joints[0];
                comps.push_back(OJson{{"$type", "SkinnedMeshRenderer"}, {"materials", mats}, {"mesh", meshPath},
                                      {"bones", bones}, {"rootBone", Ref(root)}});
            } else {
                comps.push_back(OJson{{"$type", "MeshFilter"}, {"mesh", meshPath}});
                comps.push_back(OJson{{"$type", "MeshRenderer"}, {"materials", mats}});
            }
        }
        if (!comps.empty()) out["components"] = comps;
        OJson children = OJson::array();
        for (int c : n.children) {
            OJson child;
            if (!Node(c, child)) return false;
            children.push_back(std::move(child));
        }
        if (!children.empty()) out["children"] = std::move(children);
        return true;
    }

    // Turns each animation into an AnimationClip, one ClipChannel per animated node property, with
    // keys mirrored like the nodes. Needs the node names from Hierarchy.
    bool Animations() {
        Reader r{m, why};
        std::unordered_set<std::string> used;
        for (std::size_t i = 0; i < m.animations.size(); ++i) {
            const tinygltf::Animation& g = m.animations[i];
            const std::string where = "animations[" + std::to_string(i) + "]";
            auto clip = std::make_shared<AnimationClip>();
            for (std::size_t k = 0; k < g.channels.size(); ++k) {
                const tinygltf::AnimationChannel& ch = g.channels[k];
                const std::string cw = where + ".channels[" + std::to_string(k) + "]";
                ClipChannel c;
                if (ch.target_path == "translation")
                    c.path = ClipPath::Translation;
                else if (ch.target_path == "rotation")
                    c.path = ClipPath::Rotation;
                else if (ch.target_path == "scale")
                    c.path = ClipPath::Scale;
                else
                    continue;  // morph weights: not drawn
                if (ch.target_node < 0 || ch.target_node >= static_cast<int>(m.nodes.size())) return Fail(cw + ": target node does not exist");
                if (ch.sampler < 0 || ch.sampler >= static_cast<int>(g.samplers.size())) return Fail(cw + ": sampler does not exist");
                const tinygltf::AnimationSampler& s = g.samplers[static_cast<std::size_t>(ch.sampler)];
                // Linear is glTF's default, and any other text falls back to it as well.
                c.interpolation = s.interpolation == "STEP"          ? ClipInterpolation::Step
                                  : s.interpolation == "CUBICSPLINE" ? ClipInterpolation::CubicSpline
                                                                     : ClipInterpolation::Linear;
                // The unique name, the same one Node writes for the object. The raw glTF name may
                // be empty or shared by several nodes.
                c.target = nodeNames[static_cast<std::size_t>(ch.target_node)];
                std::vector<float> a;
                if (!r.ReadComps(s.input, 1, a, "input")) return Fail(cw + ": " + why);
                // Copied, not moved or referenced, because `a` is filled again with the output
                // values just below.
                c.times = a;
                const int want = c.path == ClipPath::Rotation ? 4 : 3;
                if (!r.ReadComps(s.output, want, a, "output")) return Fail(cw + ": " + why);
                // Applies the same sign changes as the Mirror functions, with rotations in x, y,
                // z, w order and unused fourth components set to 0. CUBICSPLINE stores an
                // in-tangent, a value and an out-tangent per key; the sign changes are linear, so
                // they hold for the tangents too.
                for (std::size_t v = 0; v + static_cast<std::size_t>(want) <= a.size(); v += static_cast<std::size_t>(want)) {
                    if (c.path == ClipPath::Rotation)
                        c.values.emplace_back(-a[v], -a[v + 1], a[v + 2], a[v + 3]);
                    else if (c.path == ClipPath::Translation)
                        c.values.emplace_back(a[v], a[v + 1], -a[v + 2], 0.f);
                    else
                        c.values.emplace_back(a[v], a[v + 1], a[v + 2], 0.f);
                }
                std::string error;
                // The clip has its own say on whether the channel is acceptable; its reason is
                // passed on with the channel's place in the file.
                if (!clip->AddChannel(std::move(c), error)) return Fail(cw + ": " + error);
            }
            std::string name = Unique(g.name, "Animation" + std::to_string(i), used);
            clip->SetName(name);
            prefab->AddSubAsset(name, clip);
        }
        return true;
    }

    // Runs the whole conversion and stores the description in the prefab. Materials needs the
    // textures, Animations needs the names from Hierarchy, and Node needs the results of the
    // Materials, Meshes and Hierarchy steps, so it comes last. `stem` names the root object that
    // holds the scene's nodes.
    bool Run(const std::string& stem) {
        std::vector<std::shared_ptr<Texture2D>> textures;
        if (!Textures(textures) || !Materials(textures) || !Meshes() || !Hierarchy() || !Animations()) return false;
        std::vector<int> roots;
        // Without a default scene the first one is used. When that index has no scene, as in a
        // file with none, every node without a parent becomes a root instead.
        int sceneIndex = m.defaultScene >= 0 ? m.defaultScene : 0;
        if (sceneIndex < static_cast<int>(m.scenes.size())) {
            for (int n : m.scenes[static_cast<std::size_t>(sceneIndex)].nodes) {
                if (n < 0 || n >= static_cast<int>(m.nodes.size())) return Fail("scenes[" + std::to_string(sceneIndex) + "]: node " + std::to_string(n) + " does not exist");
                // A node with a parent is already written as that parent's child; accepting it
                // here as well could write it twice under the same id.
                if (parent[static_cast<std::size_t>(n)] != -1) return Fail("scenes[" + std::to_string(sceneIndex) + "]: node " + std::to_string(n) + " is not a root");
                roots.push_back(n);
            }
        } else {
            for (int n = 0; n < static_cast<int>(m.nodes.size()); ++n)
                if (parent[static_cast<std::size_t>(n)] == -1) roots.push_back(n);
        }
        OJson root = OJson::object();
        root["name"] = stem;
        OJson children = OJson::array();
        for (int n : roots) {
            OJson child;
            if (!Node(n, child)) return false;
            children.push_back(std::move(child));
        }
        root["children"] = std::move(children);
        auto doc = std::make_shared<JsonDocument>();
        std::string parseError;
        // The tree is built with nlohmann's ordered type and passed on as text, because the prefab
        // takes the engine's own JsonDocument.
        if (!doc->Parse(root.dump(), parseError)) return Fail(parseError);
        prefab->SetDescription(std::move(doc), file);
        return true;
    }
};

// The reader's file access: only files below the content root, each read through the resolver.
struct ContentFiles {
    std::string model;
    std::string refused;  // the first refusal, naming the URI

    // tinygltf passes back the pointer given with the callbacks, here the ContentFiles of the
    // running import. A path the resolver rejects is reported as not existing, so the reason is
    // stored aside for Import to show instead of a vaguer message from the reader.
    static bool Exists(const std::string& path, void* self) {
        auto* f = static_cast<ContentFiles*>(self);
        std::filesystem::path resolved;
        std::string why;
        if (!ResolveContentPath(path, resolved, why)) {
            if (f->refused.empty()) f->refused = "buffers: uri: refused: " + why;
            return false;
        }
        std::error_code ec;
        return std::filesystem::is_regular_file(resolved, ec);
    }
    // Returns the path unchanged, so a "~" or a variable in a URI stays plain text and is not
    // expanded from the environment.
    static std::string Expand(const std::string& path, void*) { return path; }
    // Reads a file for tinygltf through the asset database. A refusal is recognised by the word
    // "refused" in the error text, so that wording must stay in step with this search. Only the
    // first refusal is kept; other failures go out through `err`.
    static bool Read(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* self) {
        auto* f = static_cast<ContentFiles*>(self);
        std::string text, error;
        if (!AssetDatabase::ReadContentFile(path, text, error)) {
            if (err) *err = error;
            if (f->refused.empty() && error.find("refused") != std::string::npos) f->refused = "buffers: uri: " + error;
            return false;
        }
        if (text.size() > GltfImporter::kMaxBufferBytes) {
            if (err) *err = path + ": larger than a model's buffer may be";
            return false;
        }
        out->assign(text.begin(), text.end());
        return true;
    }
    static bool Write(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
        if (err) *err = "models are never written";
        return false;
    }
};

}  // namespace

// Imports a model from bytes already in memory; `file` is its content path, used for messages and
// to find the files it names. Returns null with `error` set on failure. The nesting test comes
// before both JSON parses, and the URI check before tinygltf runs.
std::shared_ptr<Prefab> GltfImporter::Import(const std::string& file, std::string_view bytes, std::string& error) {
    namespace fs = std::filesystem;
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    std::string err, warn;
    bool ok = false;
    const bool binary = bytes.size() >= 4 && bytes.substr(0, 4) == "glTF";
    // Buffers are read through the content root's resolver; the folder given to the reader is the
    // model's folder relative to the root, so a URI leaving it is refused by name.
    const std::string dir = fs::path(file).parent_path().generic_string();
    // The callbacks hold a pointer to this object, so it must live until loading is done; its
    // `refused` text is read afterwards.
    ContentFiles files{file, {}};
    tinygltf::FsCallbacks fsCallbacks{&ContentFiles::Exists, &ContentFiles::Expand, &ContentFiles::Read,
                                      &ContentFiles::Write, &files};
    loader.SetFsCallbacks(fsCallbacks);
    // The reader's JSON parser and its conversion of extras recurse: deep nesting is refused first.
    std::string_view json = bytes;
    // In a .glb, a 12-byte header is followed by the JSON chunk: four bytes of length, four of
    // type, then the text at byte 20. The length is little-endian: 34 12 00 00 in hex is 0x1234,
    // or 4660. A length past the end is cut by substr, and a file under 20 bytes is left for the
    // reader to reject.
    if (binary && bytes.size() >= 20) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
        const std::size_t length = b[12] | (b[13] << 8) | (b[14] << 16) | (std::size_t(b[15]) << 24);
        json = bytes.substr(20, length);
    }
    if (JsonDocument::NestsDeeperThan(json, JsonDocument::kMaxDepth)) {
        error = file + ": JSON nested deeper than " + std::to_string(JsonDocument::kMaxDepth) + " levels";
        return nullptr;
    }
    // Every file a URI names must lie below the content root (data: URIs are read in place); the
    // reader's own lookup also tries the working folder, so URIs are checked here, by field.
    if (OJson doc = OJson::parse(json, nullptr, false); doc.is_object()) {
        for (const char* list : {"buffers", "images"}) {
            const auto it = doc.find(list);
            if (it == doc.end() || !it->is_array()) continue;
            for (std::size_t i = 0; i < it->size(); ++i) {
                const OJson& entry = (*it)[i];
                // Entries of an unexpected shape are passed over here. A document that does not
                // parse at all gives no object and skips this block, leaving the error to
                // tinygltf.
                if (!entry.is_object() || !entry.contains("uri") || !entry["uri"].is_string()) continue;
                const std::string uri = entry["uri"].get<std::string>();
                if (uri.rfind("data:", 0) == 0) continue;
                std::string decoded;  // the reader unescapes %XX before it opens the file
                for (std::size_t k = 0; k < uri.size(); ++k) {
                    // The check must see the same path the reader will open: "%2e%2e/a.bin" has to
                    // be judged as "../a.bin". In "a%20b.bin" the escape becomes a space, and k
                    // skips its two digits. A "%" without two hex digits after it is kept as it
                    // is.
                    if (uri[k] == '%' && k + 2 < uri.size() && std::isxdigit(static_cast<unsigned char>(uri[k + 1])) &&
                        std::isxdigit(static_cast<unsigned char>(uri[k + 2]))) {
                        decoded += static_cast<char>(std::stoi(uri.substr(k + 1, 2), nullptr, 16));
                        k += 2;
                    } else {
                        decoded += uri[k];
                    }
                }
                std::filesystem::path resolved;
                std::string why;
                // URIs are relative to the model's folder. An empty path, one starting with "/",
                // or one from a model at the content root goes to the resolver without a prefix.
                const std::string relative = decoded.empty() || decoded[0] == '/' || dir.empty() ? decoded : dir + "/" + decoded;
                if (!ResolveContentPath(relative, resolved, why)) {
                    error = file + ": " + list + "[" + std::to_string(i) + "].uri: refused: " + why;
                    return nullptr;
                }
            }
        }
    }
    try {
        if (binary)
            ok = loader.LoadBinaryFromMemory(&model, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                             static_cast<unsigned int>(bytes.size()), dir);
        else
            ok = loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()), dir);
    } catch (const std::exception& e) {
        ok = false;
        err = e.what();
    }
    // A refused file shows up in tinygltf only as a failed read, so the recorded refusal, which
    // names the cause, takes precedence over its message.
    if (!ok && !files.refused.empty()) {
        error = file + ": " + files.refused;
        return nullptr;
    }
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        // tinygltf's messages can span several lines; they are joined with spaces so that the
        // error stays on one.
        for (char& c : err)
            if (c == '\n') c = ' ';
        error = file + ": not a readable glTF file" + (err.empty() ? std::string() : " (" + err + ")");
        return nullptr;
    }
    std::string why;
    // The sub-asset paths in the description are built from the canonical form of the path, while
    // messages keep the path as it was given.
    std::string canonical = AssetDatabase::Canonical(file);
    Importer importer{file, model, why, canonical};
    if (!importer.Run(fs::path(canonical).filename().string())) {
        error = why;
        return nullptr;
    }
    return importer.prefab;
}

namespace {
// The loader for both extensions; Import tells binary from text by the leading bytes "glTF", not
// by the file name.
std::shared_ptr<Asset> LoadModel(const std::string& file, std::string& error) {
    std::string bytes;
    if (!AssetDatabase::ReadContentFile(file, bytes, error)) return nullptr;
    return GltfImporter::Import(file, bytes, error);
}
// The comma expression makes the registration run as the initialiser of a bool, during static
// initialisation. The value itself is not read, hence maybe_unused.
[[maybe_unused]] const bool kGlbLoader = (AssetDatabase::RegisterFileLoader(".glb", &LoadModel), true);
[[maybe_unused]] const bool kGltfLoader = (AssetDatabase::RegisterFileLoader(".gltf", &LoadModel), true);
}  // namespace

}  // namespace tf
