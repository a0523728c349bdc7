// The field visitor: the one description of a class's persisted fields, shared by every file the game
// reads or writes (save files, settings assets, scene and prefab files) and by debug tools.
//
// A plain record lists its fields in declaration order, base class first:
//   template <class V> void Fields(V& v) { SaveData::Fields(v); v("level", level); v("seenWeapons", seen); }
// Components and assets also override the virtual Visit, usually with TF_VISIT_FIELDS:
//   class Health : public tf::Behaviour { public: int maxHealth = 100;
//       template <class V> void Fields(V& v) { v("maxHealth", maxHealth); }
//       TF_VISIT_FIELDS };
// `v(name, field)` works for every field kind: bool, int, int64, uint, float, double, std::string, enums
// (as int), Vector2/3/4, Vector2Int, Quaternion, Color, Rect, AnimationCurve, Gradient, records (anything
// with Fields), std::vector of any of these, AssetRef<T> (a path in files) and Ref<T> (an object id).
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Gradient.h"
#include "engine/core/Math.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tf {

class FieldVisitor;

// Makes a class's Visit call its Fields.
#define TF_VISIT_FIELDS \
    void Visit(::tf::FieldVisitor& visitor) override { Fields(visitor); }

template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) { t.Fields(v); };
template <class T>
concept HasVisit = requires(T& t, FieldVisitor& v) { t.Visit(v); };

// Runs the visitor over an object's fields: its virtual Visit when it has one, else its Fields.
template <class T>
void VisitFields(T& object, FieldVisitor& visitor) {
    if constexpr (HasVisit<T>)
        object.Visit(visitor);
    else
        object.Fields(visitor);
}

// A nested record, type-erased: visitors call Visit to walk its fields.
struct RecordRef {
    void* object = nullptr;
    void (*visit)(void* object, FieldVisitor& visitor) = nullptr;

    void Visit(FieldVisitor& visitor) const { visit(object, visitor); }
    template <class T>
    static RecordRef Of(T& record) {
        return {&record, [](void* o, FieldVisitor& v) { VisitFields(*static_cast<T*>(o), v); }};
    }
};

// A std::vector field, type-erased. Elements are visited with an empty name.
struct ListRef {
    void* list = nullptr;
    std::size_t (*size)(const void* list) = nullptr;
    // Replaces the contents with n default elements.
    void (*reset)(void* list, std::size_t n) = nullptr;
    void (*visitElement)(void* list, std::size_t index, FieldVisitor& visitor) = nullptr;

    std::size_t Size() const { return size(list); }
    void Reset(std::size_t n) const { reset(list, n); }
    void VisitElement(std::size_t index, FieldVisitor& visitor) const { visitElement(list, index, visitor); }
    template <class E>
    static ListRef Of(std::vector<E>& v);
};

// The name of T in files (the type registry's name, else the C++ name); for messages.
template <class T>
std::string_view TypeNameOf();

// A Ref<T> field, type-erased. Set converts: a GameObject given for a component reference resolves to
// its first component of that type.
struct RefSlot {
    void* ref = nullptr;
    Object* (*get)(const void* ref) = nullptr;
    bool (*set)(void* ref, Object* target) = nullptr;  // false (and the ref cleared) when the type is wrong
    std::string_view (*typeName)() = nullptr;

    Object* Get() const { return get(ref); }
    bool Set(Object* target) const { return set(ref, target); }
    template <class T>
    static RefSlot Of(Ref<T>& r);
};

// The part of AssetRef<T> the reflect layer sees: a path in files, an asset object at run time.
// The assets module implements the loading.
class AssetRefBase {
public:
    virtual ~AssetRefBase() = default;
    // The asset's path below the content root, without extension ("Data/Weapons/Axe1"); empty for none.
    const std::string& path() const { return path_; }
    // Points at the asset with this path; the asset is loaded by Resolve() or on first use.
    virtual void SetPath(std::string path) = 0;
    // Loads the asset the path names; false with the reason when it is missing or of the wrong type.
    virtual bool Resolve(std::string* error) = 0;
    // The referenced asset, if loaded.
    virtual std::shared_ptr<Object> shared() const = 0;
    // Points at this asset object (already loaded, or a runtime copy); false when its class is wrong.
    virtual bool Assign(std::string path, std::shared_ptr<Object> asset) = 0;
    virtual std::string_view assetTypeName() const = 0;
    // False for a reference that loads its asset only on first use, never while the file holding it
    // is read (readers then only record the path).
    virtual bool resolvesOnLoad() const { return true; }

protected:
    std::string path_;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void operator()(std::string_view name, T& field);

    virtual void VisitBool(std::string_view name, bool& v) = 0;
    virtual void VisitInt(std::string_view name, int& v) = 0;
    virtual void VisitInt64(std::string_view name, std::int64_t& v) = 0;
    virtual void VisitUInt(std::string_view name, std::uint32_t& v) = 0;
    virtual void VisitFloat(std::string_view name, float& v) = 0;
    virtual void VisitDouble(std::string_view name, double& v) = 0;
    virtual void VisitString(std::string_view name, std::string& v) = 0;
    // Enumerations travel as their integer value.
    virtual void VisitEnum(std::string_view name, int& v) { VisitInt(name, v); }
    virtual void VisitRecord(std::string_view name, RecordRef record) = 0;
    virtual void VisitList(std::string_view name, ListRef list) = 0;
    virtual void VisitAsset(std::string_view name, AssetRefBase& ref) = 0;
    virtual void VisitObjectRef(std::string_view name, RefSlot ref) = 0;

    // The compound kinds are records of their components by default ({"x":..,"y":..}); visitors that
    // treat them as one value (an inspector, a reader accepting [x, y]) override these.
    virtual void VisitVector2(std::string_view name, Vector2& v);
    virtual void VisitVector3(std::string_view name, Vector3& v);
    virtual void VisitVector4(std::string_view name, Vector4& v);
    virtual void VisitVector2Int(std::string_view name, Vector2Int& v);
    virtual void VisitQuaternion(std::string_view name, Quaternion& v);
    virtual void VisitColor(std::string_view name, Color& v);
    virtual void VisitRect(std::string_view name, Rect& v);
    virtual void VisitCurve(std::string_view name, AnimationCurve& v);
    virtual void VisitGradient(std::string_view name, Gradient& v);
};

// ---- field records of the engine's value types (also used by readers for the object form) ----
namespace fields {
struct Vector2F { Vector2& v; template <class V> void Fields(V& f) { f("x", v.x); f("y", v.y); } };
struct Vector3F { Vector3& v; template <class V> void Fields(V& f) { f("x", v.x); f("y", v.y); f("z", v.z); } };
struct Vector4F {
    Vector4& v;
    template <class V> void Fields(V& f) { f("x", v.x); f("y", v.y); f("z", v.z); f("w", v.w); }
};
struct Vector2IntF { Vector2Int& v; template <class V> void Fields(V& f) { f("x", v.x); f("y", v.y); } };
struct QuaternionF {
    Quaternion& q;
    template <class V> void Fields(V& f) { f("x", q.x); f("y", q.y); f("z", q.z); f("w", q.w); }
};
struct ColorF { Color& c; template <class V> void Fields(V& f) { f("r", c.r); f("g", c.g); f("b", c.b); f("a", c.a); } };
struct RectF {
    Rect& r;
    template <class V> void Fields(V& f) { f("x", r.x); f("y", r.y); f("width", r.width); f("height", r.height); }
};
// Curves and gradients keep their keys sorted, so they travel through plain copies.
struct KeyframeF {
    Keyframe& k;
    template <class V> void Fields(V& f) {
        f("time", k.time); f("value", k.value); f("inTangent", k.inTangent); f("outTangent", k.outTangent);
    }
};
struct KeyframeRecord {
    Keyframe k;
    template <class V> void Fields(V& f) { KeyframeF{k}.Fields(f); }
};
struct CurveF {
    AnimationCurve& c;
    template <class V> void Fields(V& f) {
        std::vector<KeyframeRecord> keys;
        for (const Keyframe& k : c.keys()) keys.push_back({k});
        f("keys", keys);
        std::vector<Keyframe> out;
        out.reserve(keys.size());
        for (const auto& k : keys) out.push_back(k.k);
        if (out != c.keys()) c.SetKeys(std::move(out));
    }
};
struct ColorKeyRecord {
    GradientColorKey k;
    template <class V> void Fields(V& f) { f("color", k.color); f("time", k.time); }
};
struct AlphaKeyRecord {
    GradientAlphaKey k;
    template <class V> void Fields(V& f) { f("alpha", k.alpha); f("time", k.time); }
};
struct GradientF {
    Gradient& g;
    template <class V> void Fields(V& f) {
        int mode = static_cast<int>(g.mode());
        std::vector<ColorKeyRecord> colors;
        for (const auto& k : g.colorKeys()) colors.push_back({k});
        std::vector<AlphaKeyRecord> alphas;
        for (const auto& k : g.alphaKeys()) alphas.push_back({k});
        f("mode", mode);
        f("colorKeys", colors);
        f("alphaKeys", alphas);
        g.SetMode(mode == 1 ? GradientMode::Fixed : GradientMode::Blend);
        std::vector<GradientColorKey> c;
        for (const auto& k : colors) c.push_back(k.k);
        std::vector<GradientAlphaKey> a;
        for (const auto& k : alphas) a.push_back(k.k);
        if (c != g.colorKeys() || a != g.alphaKeys()) g.SetKeys(std::move(c), std::move(a));
    }
};
}  // namespace fields

// ---- dispatch ----
namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class U> struct IsRef<Ref<U>> : std::true_type {};
std::string DemangledDottedName(const std::type_info& type);
// A namespace spelled one way in code and another in texts: the game's "_Game" is reserved in C++, so
// its code says "Game" and the game registers SetTextNamespace("Game.", "_Game."). Applies to the names
// made from C++ names (DemangledDottedName), whenever they are made.
void SetTextNamespace(std::string_view codePrefix, std::string_view textPrefix);
std::string TextNamespaceOf(std::string dotted);
std::string_view RegisteredNameOf(const std::type_info& type);
}  // namespace detail

template <class T>
void FieldVisitor::operator()(std::string_view name, T& f) {
    if constexpr (std::is_same_v<T, bool>) VisitBool(name, f);
    else if constexpr (std::is_same_v<T, int>) VisitInt(name, f);
    else if constexpr (std::is_same_v<T, std::int64_t>) VisitInt64(name, f);
    else if constexpr (std::is_same_v<T, std::uint32_t>) VisitUInt(name, f);
    else if constexpr (std::is_same_v<T, float>) VisitFloat(name, f);
    else if constexpr (std::is_same_v<T, double>) VisitDouble(name, f);
    else if constexpr (std::is_same_v<T, std::string>) VisitString(name, f);
    else if constexpr (std::is_enum_v<T>) {
        int value = static_cast<int>(f);
        VisitEnum(name, value);
        f = static_cast<T>(value);
    }
    else if constexpr (std::is_same_v<T, Vector2>) VisitVector2(name, f);
    else if constexpr (std::is_same_v<T, Vector3>) VisitVector3(name, f);
    else if constexpr (std::is_same_v<T, Vector4>) VisitVector4(name, f);
    else if constexpr (std::is_same_v<T, Vector2Int>) VisitVector2Int(name, f);
    else if constexpr (std::is_same_v<T, Quaternion>) VisitQuaternion(name, f);
    else if constexpr (std::is_same_v<T, Color>) VisitColor(name, f);
    else if constexpr (std::is_same_v<T, Rect>) VisitRect(name, f);
    else if constexpr (std::is_same_v<T, AnimationCurve>) VisitCurve(name, f);
    else if constexpr (std::is_same_v<T, Gradient>) VisitGradient(name, f);
    else if constexpr (detail::IsRef<T>::value) VisitObjectRef(name, RefSlot::Of(f));
    else if constexpr (std::is_base_of_v<AssetRefBase, T>) VisitAsset(name, f);
    else if constexpr (detail::IsVector<T>::value) VisitList(name, ListRef::Of(f));
    else if constexpr (HasFields<T> || HasVisit<T>) VisitRecord(name, RecordRef::Of(f));
    else static_assert(sizeof(T) == 0, "this field kind cannot be visited (see FieldVisitor.h for the kinds)");
}

template <class E>
ListRef ListRef::Of(std::vector<E>& v) {
    ListRef r;
    r.list = &v;
    r.size = [](const void* l) { return static_cast<const std::vector<E>*>(l)->size(); };
    r.reset = [](void* l, std::size_t n) {
        auto& vec = *static_cast<std::vector<E>*>(l);
        vec.clear();
        vec.resize(n);
    };
    r.visitElement = [](void* l, std::size_t i, FieldVisitor& visitor) {
        auto& vec = *static_cast<std::vector<E>*>(l);
        if constexpr (std::is_same_v<E, bool>) {
            bool value = vec[i];  // std::vector<bool> hands out proxies
            visitor(std::string_view{}, value);
            vec[i] = value;
        } else {
            visitor(std::string_view{}, vec[i]);
        }
    };
    return r;
}

template <class T>
std::string_view TypeNameOf() {
    std::string_view registered = detail::RegisteredNameOf(typeid(T));
    if (!registered.empty()) return registered;
    static const std::string demangled = detail::DemangledDottedName(typeid(T));
    return demangled;
}

template <class T>
RefSlot RefSlot::Of(Ref<T>& r) {
    RefSlot s;
    s.ref = &r;
    s.get = [](const void* p) -> Object* { return static_cast<const Ref<T>*>(p)->get(); };
    s.set = [](void* p, Object* target) {
        auto& ref = *static_cast<Ref<T>*>(p);
        T* typed = dynamic_cast<T*>(target);
        if constexpr (std::is_base_of_v<Component, T>) {
            if (!typed)
                if (auto* g = dynamic_cast<GameObject*>(target)) typed = g->GetComponent<T>();
        }
        ref = typed;
        return typed != nullptr || target == nullptr;
    };
    s.typeName = [] { return TypeNameOf<T>(); };
    return s;
}

}  // namespace tf
