// Material: a shader and the values of its properties (floats, colours, vectors, textures), set by
// name or by Shader::PropertyToID. A property that was never set reads as the shader's default.
// Copies are independent: MeshRenderer::material() gives each renderer its own copy on first read.
// A material is an asset; its file (_Game/Materials/TileFace.json) names the shader and lists the
// values it sets, textures by asset path:
//   {"$type": "Material", "shader": "TileFace", "renderQueue": -1,
//    "floats": [{"name": "_Grayscale", "value": 1}], "colors": [{"name": "_Color", "value": "#FFFFFF"}],
//    "vectors": [{"name": "_MainTex_ST", "value": [1, 1, 0, 0]}],
//    "textures": [{"name": "_MainTex", "value": "Art/Weapons/Axe1"}]}
// An unknown shader, or a property the shader does not declare, is reported as a content problem.
// "builtin:Default-Material" is the shared white "Toon" material (Material::Default).
#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

// The authored property values, kept in the form files store them.
struct MaterialFloat {
    std::string name;
    float value = 0;
    int id = 0;
    template <class V> void Fields(V& v) { v("name", name); v("value", value); }
};
struct MaterialColor {
    std::string name;
    Color value;
    int id = 0;
    template <class V> void Fields(V& v) { v("name", name); v("value", value); }
};
struct MaterialVector {
    std::string name;
    Vector4 value{0};
    int id = 0;
    template <class V> void Fields(V& v) { v("name", name); v("value", value); }
};
struct MaterialTexture {
    std::string name;
    AssetRef<Texture> value;
    int id = 0;
    template <class V> void Fields(V& v) { v("name", name); v("value", value); }
};

class Material : public Asset {
public:
    explicit Material(std::shared_ptr<Shader> shader = nullptr);
    // A copy of every value; the name is kept.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;
    ~Material() override;

    static std::shared_ptr<Material> Create(std::string_view shaderName);
    // The shared white "Toon" material that primitives start with.
    static const std::shared_ptr<Material>& Default();
    // A runtime copy named "<name> (Instance)".
    static std::shared_ptr<Material> Instantiate(const Material& source);

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader);

    // _Color and _MainTex.
    Color color() const { return GetColor(ShaderIDs::Color()); }
    void SetColor(const Color& c) { SetColor(ShaderIDs::Color(), c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(ShaderIDs::MainTex()); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(ShaderIDs::MainTex(), std::move(t)); }
    // _MainTex_ST: tiling in xy, offset in zw.
    Vector2 mainTextureScale() const;
    Vector2 mainTextureOffset() const;
    void SetMainTextureScale(const Vector2& s);
    void SetMainTextureOffset(const Vector2& o);

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    void SetColor(int id, const Color& value);
    void SetColor(std::string_view name, const Color& value) { SetColor(Shader::PropertyToID(name), value); }
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    void SetVector(int id, const Vector4& value);
    void SetVector(std::string_view name, const Vector4& value) { SetVector(Shader::PropertyToID(name), value); }
    Vector4 GetVector(int id) const;
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) { SetTexture(Shader::PropertyToID(name), std::move(t)); }
    std::shared_ptr<Texture> GetTexture(int id) const;
    // True when the shader declares the property.
    bool HasProperty(int id) const { return shader_ && shader_->HasProperty(id); }
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

    // The draw order: the material's own value when set (>= 0), else the shader's.
    int renderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; ++version_; }
    bool isTransparent() const { return renderQueue() >= RenderQueue::Transparent - 500; }

    // Bumped by every change; the device and the batcher cache on it.
    std::uint64_t version() const { return version_; }
    // A value that is equal for materials that can share one draw call: same shader, textures and
    // uniform values (per-instance properties may differ).
    std::uint64_t batchKey() const;
    bool SameBatchState(const Material& other) const;
    // The per-instance colour and floats of the shader, with this material's values.
    void InstanceValues(Vector4& color, Vector4& params) const;

    // The data layer calls this after writing the fields below: resolves the shader by name and the
    // property ids.
    void OnFieldsChanged();
    template <class V> void Fields(V& v) {
        v("shader", shaderName_); v("renderQueue", renderQueue_); v("floats", floats_); v("colors", colors_);
        v("vectors", vectors_); v("textures", textures_);
    }
    TF_VISIT_FIELDS
    // After a file was read (or a runtime copy made): reports what the shader cannot use, then
    // OnFieldsChanged.
    void OnLoaded() override;

    const std::vector<MaterialTexture>& textures() const { return textures_; }

private:
    const ShaderProperty* Declared(int id) const { return shader_ ? shader_->FindProperty(id) : nullptr; }
    void Changed() { ++version_; }
    void RefreshCache() const;
    // OnFieldsChanged; an unknown shader name is logged unless the caller reports it.
    void ApplyFields(bool logUnknownShader);

    std::shared_ptr<Shader> shader_;
    std::string shaderName_;
    int renderQueue_ = -1;
    std::vector<MaterialFloat> floats_;
    std::vector<MaterialColor> colors_;
    std::vector<MaterialVector> vectors_;
    std::vector<MaterialTexture> textures_;
    std::uint64_t version_ = 1;

    struct Cache {
        std::uint64_t version = 0;
        std::uint64_t batchKey = 0;
        Vector4 instanceColor{1};
        Vector4 instanceParams{0};
    };
    mutable Cache cache_;
};

}  // namespace tf
