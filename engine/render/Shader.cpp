/*
 * Gives property names integer ids for the whole process and decides which of a shader's
 * properties are per instance and which stay uniforms. The id tables live in a function-local
 * static, so they are ready at first use, even during static initialisation elsewhere. A Shader
 * resolves its property names once, in its constructor; FindProperty then compares integers.
 */
#include "engine/render/Shader.h"

#include "engine/core/Log.h"

#include <unordered_map>

namespace tf {
namespace {

struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names{""};  // id 0 is "no property"
};

PropertyNames& Names() {
    static PropertyNames n;
    return n;
}

std::uint32_t NextShaderUid() {
    static std::uint32_t next = 0;
    return ++next;
}

}  // namespace

int Shader::PropertyToID(std::string_view name) {
    auto& n = Names();
    auto it = n.ids.find(std::string(name));
    if (it != n.ids.end()) return it->second;
    // The id is the index the name is about to take: with only the empty entry present, the first
    // name gets 1 and the next 2. Ids are not freed or reused.
    int id = static_cast<int>(n.names.size());
    n.names.emplace_back(name);
    n.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    auto& n = Names();
    if (id <= 0 || id >= static_cast<int>(n.names.size())) return n.names[0];
    return n.names[static_cast<std::size_t>(id)];
}

Shader::Shader(ShaderDesc desc) : desc_(std::move(desc)), uid_(NextShaderUid()) {
    int floats = 0;
    for (auto& p : desc_.properties) {
        p.id = PropertyToID(p.name);
        // Textures lose the flag here without a warning.
        if (p.type == ShaderPropertyType::Texture) p.perInstance = false;
        if (!p.perInstance) continue;
        // 0 can stand for a free colour slot because PropertyToID does not return it. A second
        // Color, a fifth Float or a Vector falls through to the warning and becomes a uniform.
        if (p.type == ShaderPropertyType::Color && instanceColor_ == 0) {
            instanceColor_ = p.id;
        } else if (p.type == ShaderPropertyType::Float && floats < 4) {
            instanceFloats_[floats++] = p.id;
        } else {
            Log::Warningf("Shader \"{}\": property {} cannot be per instance; it stays a uniform", desc_.name, p.name);
            p.perInstance = false;
        }
    }
}

const ShaderProperty* Shader::FindProperty(int id) const {
    for (const auto& p : desc_.properties)
        if (p.id == id) return &p;
    return nullptr;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    for (const auto& s : BuiltIns())
        if (s->name() == name) return s;
    Log::Errorf("Shader \"{}\" not found", name);
    return nullptr;
}

namespace ShaderIDs {
int MainTex() {
    // The static keeps the id after the first call, so later calls skip the name lookup.
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}
int Color() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}
int SColor() {
    static const int id = Shader::PropertyToID("_SColor");
    return id;
}
int Grayscale() {
    static const int id = Shader::PropertyToID("_Grayscale");
    return id;
}
}  // namespace ShaderIDs

}  // namespace tf
