// Shader: a GLSL ES 3.00 program and the properties a material may set on it.
// The built-in shaders ("Toon", "Unlit", "TileFace", "Particles") are compiled into the binary; their
// GPU programs are built by the device on first use, so shaders, materials and their properties work
// headless too. Property names map to process-wide ids through Shader::PropertyToID.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

enum class ShaderPropertyType { Float, Color, Vector, Texture };

enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Back, Front, Off };

// Default draw order of materials: below Transparent they are opaque, drawn front to back.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

struct ShaderProperty {
    std::string name;
    int id = 0;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultValue{0};  // a float is .x; a texture's default is white
    // Per-instance properties travel with each drawn object, so objects whose materials differ only in
    // them still draw in one batch. At most one Color (the instance colour) and four floats.
    bool perInstance = false;
};

struct ShaderDesc {
    std::string name;
    std::string vertexSource;    // GLSL ES 3.00 without the #version line
    std::string fragmentSource;
    std::vector<ShaderProperty> properties;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthWrite = true;
    // Has a skinned variant: the vertex source reads tf_SkinMatrix() where TF_SKINNED is defined.
    bool skinnable = false;
    int renderQueue = RenderQueue::Geometry;
};

class Shader {
public:
    explicit Shader(ShaderDesc desc);

    // The id of a property name, the same for the whole run.
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);

    // A built-in shader by name; nullptr (and an error in the log) when there is none.
    static std::shared_ptr<Shader> Find(std::string_view name);
    static const std::vector<std::shared_ptr<Shader>>& BuiltIns();
    // A shader made at run time (tests, tools); it is not added to the built-in list.
    static std::shared_ptr<Shader> Create(ShaderDesc desc) { return std::make_shared<Shader>(std::move(desc)); }

    const std::string& name() const { return desc_.name; }
    const ShaderDesc& desc() const { return desc_; }
    const std::vector<ShaderProperty>& properties() const { return desc_.properties; }
    const ShaderProperty* FindProperty(int id) const;
    bool HasProperty(int id) const { return FindProperty(id) != nullptr; }
    int renderQueue() const { return desc_.renderQueue; }
    std::uint32_t uid() const { return uid_; }

    // The per-instance colour property id (0 when none) and per-instance float ids (0 for unused slots).
    int instanceColorId() const { return instanceColor_; }
    const int* instanceFloatIds() const { return instanceFloats_; }

private:
    ShaderDesc desc_;
    std::uint32_t uid_;
    int instanceColor_ = 0;
    int instanceFloats_[4] = {0, 0, 0, 0};
};

namespace ShaderIDs {
// Ids of the properties the engine itself reads.
int MainTex();
int Color();
int SColor();
int Grayscale();
}  // namespace ShaderIDs

}  // namespace tf
