// The type registry: from a type's name in files ("Health", "FrameworkSettings") to a factory and its
// field list, and the dotted full name used in texts ("MorvalenTools.AudioManager.AudioManager").
//
// Register a class once, in its .cpp:
//   TF_REGISTER_TYPE(Game::Scripts::Combat::Health, "Health");                  // full name from C++
//   TF_REGISTER_TYPE(MorvalenTools::AudioManager::AudioManager, "AudioManager",
//                    "MorvalenTools.AudioManager.AudioManager");                  // explicit full name
// A class may react to its own registration (a base class reading the derived class's static members)
// with `template <class U> static void OnRegisterType(const TypeInfo&)`.
// A class whose authored values have a range checks them in `void Validate(std::vector<std::string>&
// problems)`: called after its fields were read from a file, it puts values back in range and adds
// "field: message" for each (see FieldChecks.h). A rule for a class that cannot carry the member is
// installed with TypeRegistry::SetValidator.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Component.h"
#include "engine/reflect/FieldVisitor.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace tf {

struct TypeInfo {
    enum class Kind { Component, Object, Record };
    std::string name;      // in files
    std::string fullName;  // namespace and class, dotted
    bool fullNameGiven = false;  // registered with an explicit full name (else made from the C++ name)
    Kind kind = Kind::Record;
    const std::type_info* type = nullptr;
    // Makes a new default instance; null for abstract classes and records.
    std::unique_ptr<Object> (*create)() = nullptr;
    // The execution order and hooks of a behaviour class, for GameObject::AddComponent.
    BehaviourTraits (*traits)() = nullptr;
    // True when the object is of this class (or derived from it).
    bool (*isInstance)(const Object& object) = nullptr;
    // Visits the fields of an object of this class.
    void (*visit)(Object& object, FieldVisitor& visitor) = nullptr;
    // The class's Validate, when it has one.
    void (*validate)(Object& object, std::vector<std::string>& problems) = nullptr;

    bool IsComponent() const { return kind == Kind::Component; }
};

class TypeRegistry {
public:
    template <class T>
    static const TypeInfo& Register(std::string_view name, std::string_view fullName = {});

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(const std::type_info& type);
    // The registered class of an object's dynamic type.
    static const TypeInfo* Of(const Object& object) { return Find(typeid(object)); }
    template <class T>
    static const TypeInfo* Of() { return Find(typeid(T)); }
    // The registered full name, else the C++ name with dots ("_Game.Scripts.X" once the game has set its
    // text namespace).
    static std::string FullName(const std::type_info& type);
    template <class T>
    static std::string FullNameOf() { return FullName(typeid(T)); }
    // Every registered type, in registration order.
    static std::vector<const TypeInfo*> All();
    // Names registered twice for different classes (reported by the content check).
    static const std::vector<std::string>& Conflicts();

    using Validator = void (*)(Object& object, std::vector<std::string>& problems);
    // A range rule for a class from outside it (run after the class's own Validate).
    static void SetValidator(const std::type_info& type, Validator validator);
    // Runs the rules of the object's dynamic type; true when it added no problem.
    static bool Validate(Object& object, std::vector<std::string>& problems);

private:
    static TypeInfo& Insert(TypeInfo info, bool& inserted);
};

template <class T>
const TypeInfo& TypeRegistry::Register(std::string_view name, std::string_view fullName) {
    TypeInfo info;
    info.name = std::string(name);
    info.fullName = fullName.empty() ? detail::DemangledDottedName(typeid(T)) : std::string(fullName);
    info.fullNameGiven = !fullName.empty();
    info.type = &typeid(T);
    if constexpr (std::is_base_of_v<Component, T>)
        info.kind = TypeInfo::Kind::Component;
    else if constexpr (std::is_base_of_v<Object, T>)
        info.kind = TypeInfo::Kind::Object;
    if constexpr (std::is_base_of_v<Object, T>) {
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create = []() -> std::unique_ptr<Object> { return std::make_unique<T>(); };
        info.isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
        if constexpr (HasFields<T> || HasVisit<T>)
            info.visit = [](Object& o, FieldVisitor& v) { VisitFields(static_cast<T&>(o), v); };
        else
            info.visit = [](Object&, FieldVisitor&) {};
        if constexpr (requires(T& t, std::vector<std::string>& p) { t.Validate(p); })
            info.validate = [](Object& o, std::vector<std::string>& p) { static_cast<T&>(o).Validate(p); };
    }
    if constexpr (std::is_base_of_v<Behaviour, T> && !std::is_abstract_v<T>)
        info.traits = [] { return Behaviour::TraitsOf<T>(); };
    else
        info.traits = [] { return BehaviourTraits{}; };
    bool inserted = false;
    TypeInfo& stored = Insert(std::move(info), inserted);
    if constexpr (requires { T::template OnRegisterType<T>(stored); }) {
        if (inserted) T::template OnRegisterType<T>(stored);
    }
    return stored;
}

#define TF_REGISTER_CONCAT2(a, b) a##b
#define TF_REGISTER_CONCAT(a, b) TF_REGISTER_CONCAT2(a, b)
// Registers a class under its name in files (and optionally its dotted full name), at start-up.
#define TF_REGISTER_TYPE(T, ...)                                                        \
    [[maybe_unused]] static const ::tf::TypeInfo& TF_REGISTER_CONCAT(tfRegistered_, __COUNTER__) = \
        ::tf::TypeRegistry::Register<T>(__VA_ARGS__)

}  // namespace tf
