/*
 * Holds a shader with values set over its properties, and derives from them the key and instance
 * values used to batch draws. The values sit in four lists, one per type, searched by property id;
 * a value that is not set falls back to the shader's declared default, then to a fixed one.
 * Setters call Changed(), and RefreshCache recomputes the derived data on demand when the version
 * has moved. Fields hold property names, so ApplyFields has to resolve the shader and the ids
 * before lookups by id can find them.
 */
#include "engine/render/Material.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentProblems.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Texture2D.h"

#include <cstring>

namespace tf {

TF_REGISTER_TYPE(Material, "Material");

namespace {

constexpr const char* kDefaultMaterialPath = "builtin:Default-Material";

std::shared_ptr<Asset> MakeDefaultMaterial() {
    auto m = std::make_shared<Material>(Shader::Find("Toon"));
    m->SetName("Default-Material");
    return m;
}
// The comma expression runs the registration during static initialisation; the bool exists only to
// give it a place to run.
[[maybe_unused]] const bool kDefaultRegistered =
    (AssetDatabase::RegisterBuiltin(kDefaultMaterialPath, &MakeDefaultMaterial), true);

// A built-in shader by name, without the log line Shader::Find writes for a missing one.
std::shared_ptr<Shader> BuiltInShader(std::string_view name) {
    for (const auto& s : Shader::BuiltIns())
        if (s->name() == name) return s;
    return nullptr;
}

const char* KindName(ShaderPropertyType type) {
    switch (type) {
        case ShaderPropertyType::Float: return "float";
        case ShaderPropertyType::Color: return "colour";
        case ShaderPropertyType::Vector: return "vector";
        case ShaderPropertyType::Texture: return "texture";
    }
    return "";
}

// Linear search by id. The result points into the list, so it must not be kept across a Put that
// may grow the list.
template <class List>
auto* FindIn(List& list, int id) {
    for (auto& e : list)
        if (e.id == id) return &e;
    // The cast gives null the same pointer type as &e, const for a const list, because a deduced
    // return type must agree in both returns.
    return static_cast<decltype(&list[0])>(nullptr);
}

// Overwrites the entry with this id or appends one, so setting a property twice leaves one entry.
// A new entry needs its name as well, because ApplyFields recomputes ids from names.
template <class List, class T>
void Put(List& list, int id, T value) {
    if (auto* e = FindIn(list, id)) {
        e->value = std::move(value);
        return;
    }
    auto& e = list.emplace_back();
    e.name = Shader::PropertyName(id);
    e.id = id;
    e.value = std::move(value);
}

// Hashes the raw bytes of a value, in order. T must have no padding, and values that compare equal
// but differ in bytes, such as 0.0f and -0.0f, give different hashes.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T> void Add(const T& v) { Bytes(&v, sizeof v); }
};

}  // namespace

// A null shader falls back to "Toon". shader_ stays null if that is not found either, which is why
// the other methods test it.
Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
    if (!shader_) shader_ = Shader::Find("Toon");
    if (shader_) shaderName_ = shader_->name();
    SetName("New Material");
}

// The Asset base is built fresh instead of copied, and only the name is carried over from it. The
// cache is not copied either. The shader itself is shared with the source.
Material::Material(const Material& other)
    : Asset(),
      shader_(other.shader_),
      shaderName_(other.shaderName_),
      renderQueue_(other.renderQueue_),
      floats_(other.floats_),
      colors_(other.colors_),
      vectors_(other.vectors_),
      textures_(other.textures_) {
    SetName(other.name());
}

Material::~Material() = default;

// The material is named after the requested shader even when Find returns null and the constructor
// falls back to "Toon".
std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
    auto shader = Shader::Find(shaderName);
    auto m = std::make_shared<Material>(shader);
    m->SetName(shaderName);
    return m;
}

const std::shared_ptr<Material>& Material::Default() {
    // Never destroyed: objects must not outlive the object table at exit. The built-in table holds
    // the same object, so files name it "builtin:Default-Material".
    static const auto* material = [] {
        // Registered here too, since a static initialiser in another source file may call
        // Default() before kDefaultRegistered has been initialised.
        AssetDatabase::RegisterBuiltin(kDefaultMaterialPath, &MakeDefaultMaterial);
        return new std::shared_ptr<Material>(
            std::static_pointer_cast<Material>(AssetDatabase::Builtin(kDefaultMaterialPath)));
    }();
    return *material;
}

// Copying "Stone" gives "Stone (Instance)"; later setter calls on the copy leave the source's
// value lists alone.
std::shared_ptr<Material> Material::Instantiate(const Material& source) {
    auto m = std::make_shared<Material>(source);
    m->SetName(source.name() + " (Instance)");
    return m;
}

// Null is ignored and the current shader stays. Values already set are kept, and apply to the new
// shader wherever it has a property with the same id.
void Material::SetShader(std::shared_ptr<Shader> shader) {
    if (!shader) return;
    shader_ = std::move(shader);
    shaderName_ = shader_->name();
    Changed();
}

void Material::OnFieldsChanged() { ApplyFields(true); }

// Checks the loaded names against the shader named in the file, not shader_, which may still be an
// earlier one until ApplyFields runs at the end.
void Material::OnLoaded() {
    std::string file = AssetDatabase::FileOf(assetPath());
    if (file.empty()) file = name();
    std::shared_ptr<Shader> shader = BuiltInShader(shaderName_);
    if (!shader) {
        ContentProblems::Report(file + ": shader: no shader '" + shaderName_ + "'" +
                                (shader_ ? "; drawn with '" + shader_->name() + "'" : std::string()));
    } else {
        // Looks the property up by name because the entries' ids are not resolved yet. A property
        // of the right name but another type is reported as well.
        auto check = [&](const char* list, std::size_t index, const std::string& property, ShaderPropertyType kind) {
            const ShaderProperty* p = shader->FindProperty(Shader::PropertyToID(property));
            if (p && p->type == kind) return;
            ContentProblems::Report(file + ": " + list + "[" + std::to_string(index) + "].name: shader '" +
                                    shaderName_ + "' has no " + KindName(kind) + " property '" + property + "'");
        };
        for (std::size_t i = 0; i < floats_.size(); ++i) check("floats", i, floats_[i].name, ShaderPropertyType::Float);
        for (std::size_t i = 0; i < colors_.size(); ++i) check("colors", i, colors_[i].name, ShaderPropertyType::Color);
        for (std::size_t i = 0; i < vectors_.size(); ++i) check("vectors", i, vectors_[i].name, ShaderPropertyType::Vector);
        for (std::size_t i = 0; i < textures_.size(); ++i)
            check("textures", i, textures_[i].name, ShaderPropertyType::Texture);
    }
    // False, because an unknown shader has already been reported above.
    ApplyFields(false);
}

// An unknown name leaves shader_ as it was but stays in shaderName_, so the mismatch makes the
// next call search again.
void Material::ApplyFields(bool logUnknownShader) {
    if (!shader_ || shader_->name() != shaderName_) {
        if (auto s = BuiltInShader(shaderName_))
            shader_ = std::move(s);
        else if (logUnknownShader)
            Log::Errorf("Material \"{}\": no shader \"{}\"; it keeps \"{}\"", name(), shaderName_,
                        shader_ ? shader_->name() : std::string("none"));
    }
    for (auto& e : floats_) e.id = Shader::PropertyToID(e.name);
    for (auto& e : colors_) e.id = Shader::PropertyToID(e.name);
    for (auto& e : vectors_) e.id = Shader::PropertyToID(e.name);
    for (auto& e : textures_) e.id = Shader::PropertyToID(e.name);
    Changed();
}

void Material::SetFloat(int id, float value) {
    Put(floats_, id, value);
    Changed();
}
float Material::GetFloat(int id) const {
    if (auto* e = FindIn(floats_, id)) return e->value;
    // A float's declared default is kept in the x component of the vector.
    if (auto* p = Declared(id)) return p->defaultValue.x;
    return 0;
}
void Material::SetColor(int id, const Color& value) {
    Put(colors_, id, value);
    Changed();
}
Color Material::GetColor(int id) const {
    if (auto* e = FindIn(colors_, id)) return e->value;
    if (auto* p = Declared(id)) return {p->defaultValue.x, p->defaultValue.y, p->defaultValue.z, p->defaultValue.w};
    return Color::white();
}
void Material::SetVector(int id, const Vector4& value) {
    Put(vectors_, id, value);
    Changed();
}
Vector4 Material::GetVector(int id) const {
    if (auto* e = FindIn(vectors_, id)) return e->value;
    if (auto* p = Declared(id)) return p->defaultValue;
    return Vector4(0);
}
void Material::SetTexture(int id, std::shared_ptr<Texture> texture) {
    Put(textures_, id, std::move(texture));
    Changed();
}
// Unlike the other getters this has no declared default to fall back on: a texture that is not set
// is null.
std::shared_ptr<Texture> Material::GetTexture(int id) const {
    if (auto* e = FindIn(textures_, id)) return e->value.asset();
    return nullptr;
}

// _MainTex_ST packs the scale in xy and the offset in zw: (2, 3, 0.5, 0) means scale (2, 3) and
// offset (0.5, 0). The setters read the whole vector first so that the other half survives.
Vector2 Material::mainTextureScale() const {
    Vector4 st = GetVector(Shader::PropertyToID("_MainTex_ST"));
    return {st.x, st.y};
}
Vector2 Material::mainTextureOffset() const {
    Vector4 st = GetVector(Shader::PropertyToID("_MainTex_ST"));
    return {st.z, st.w};
}
void Material::SetMainTextureScale(const Vector2& s) {
    int id = Shader::PropertyToID("_MainTex_ST");
    Vector4 st = GetVector(id);
    SetVector(id, {s.x, s.y, st.z, st.w});
}
void Material::SetMainTextureOffset(const Vector2& o) {
    int id = Shader::PropertyToID("_MainTex_ST");
    Vector4 st = GetVector(id);
    SetVector(id, {st.x, st.y, o.x, o.y});
}

// A negative renderQueue_ means "use the shader's queue"; 0 already counts as an override.
int Material::renderQueue() const {
    if (renderQueue_ >= 0) return renderQueue_;
    return shader_ ? shader_->renderQueue() : RenderQueue::Geometry;
}

// Walks the properties in the shader's order, not the order they were set, so two materials with
// equal values get the same key however they were filled.
void Material::RefreshCache() const {
    if (cache_.version == version_) return;
    cache_.version = version_;
    Hasher h;
    h.Add(shader_ ? shader_->uid() : 0u);
    h.Add(renderQueue());
    cache_.instanceColor = Vector4(1);
    cache_.instanceParams = Vector4(0);
    if (shader_) {
        for (const auto& p : shader_->properties()) {
            if (p.type == ShaderPropertyType::Texture) {
                const Texture* t = GetTexture(p.id).get();
                // Hashes the pointer, so two textures with equal pixels still differ. This comes
                // before the perInstance test, so textures count towards the key either way.
                h.Add(t);
                continue;
            }
            Vector4 value = p.type == ShaderPropertyType::Float ? Vector4(GetFloat(p.id), 0, 0, 0)
                            : p.type == ShaderPropertyType::Color ? GetColor(p.id).ToVector4()
                                                                  : GetVector(p.id);
            // Per-instance values stay out of the key, so materials that differ only in those, say
            // red and blue through the instance colour, can share a batch.
            if (!p.perInstance) {
                h.Add(value);
                continue;
            }
            if (p.id == shader_->instanceColorId()) cache_.instanceColor = value;
            for (int i = 0; i < 4; ++i)
                if (shader_->instanceFloatIds()[i] == p.id) cache_.instanceParams[i] = value.x;
        }
    }
    cache_.batchKey = h.h;
}

std::uint64_t Material::batchKey() const {
    RefreshCache();
    return cache_.batchKey;
}

void Material::InstanceValues(Vector4& color, Vector4& params) const {
    RefreshCache();
    color = cache_.instanceColor;
    params = cache_.instanceParams;
}

// Equal keys may be a hash collision, so the key only rejects quickly and the values are then
// compared one by one. Per-instance properties are skipped, as they may differ within a batch.
bool Material::SameBatchState(const Material& other) const {
    if (this == &other) return true;
    if (shader_ != other.shader_ || renderQueue() != other.renderQueue() || batchKey() != other.batchKey()) return false;
    if (!shader_) return true;
    for (const auto& p : shader_->properties()) {
        if (p.perInstance) continue;
        switch (p.type) {
            case ShaderPropertyType::Texture:
                if (GetTexture(p.id) != other.GetTexture(p.id)) return false;
                break;
            case ShaderPropertyType::Float:
                if (GetFloat(p.id) != other.GetFloat(p.id)) return false;
                break;
            case ShaderPropertyType::Color:
                if (GetColor(p.id) != other.GetColor(p.id)) return false;
                break;
            case ShaderPropertyType::Vector:
                if (GetVector(p.id) != other.GetVector(p.id)) return false;
                break;
        }
    }
    return true;
}

}  // namespace tf
