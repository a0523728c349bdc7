// SingletonScriptableObject<T>: a settings asset of which one instance is loaded, by resource name, before
// the first scene, and reached through T::Instance().
//   class FrameworkSettings : public SingletonScriptableObject<FrameworkSettings> {
//   public:
//       static constexpr SingletonScriptableObjectAttribute Resource{"MorvalenFrameworkSettings"};
//       ...fields, TF_VISIT_FIELDS...
//   };
//   TF_REGISTER_TYPE(FrameworkSettings, "FrameworkSettings");   // in the .cpp
// Every registered concrete class that declares `Resource` (or inherits it from a base class) is loaded
// from _Game/Resources/<name>.json by the engine's boot hook; Initialize() then registers it as the
// instance. A class whose asset is missing stays unregistered, silently: Instance() is null.
#pragma once

#include "engine/app/EngineLoop.h"
#include "engine/assets/Asset.h"
#include "engine/reflect/TypeRegistry.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace MorvalenTools::Core::DesignPatterns {

// The resource name of a settings-asset singleton.
class SingletonScriptableObjectAttribute {
public:
    constexpr explicit SingletonScriptableObjectAttribute(const char* _filename) : filename_(_filename) {}
    constexpr std::string_view Filename() const { return filename_; }

private:
    std::string_view filename_;
};

class SingletonScriptableObjectBase : public tf::Asset {
public:
    // The authoring folder of these assets; at run time they are read from the content root's Resources/.
    static constexpr std::string_view RESOURCES_FOLDER = "_Game/Resources/";

    // Registers the asset as its class's instance.
    virtual void Initialize() = 0;

    // Loads the asset of every registered class and initialises it (the engine's boot hook runs this
    // before the first scene; calling it again loads only what is not loaded yet).
    static void LoadAll();

    struct Entry {
        std::string filename;
        const tf::TypeInfo* type;
    };
    static const std::vector<Entry>& Registered();

    // Called by the type registry for each registered class derived from this one.
    template <class U>
    static void OnRegisterType(const tf::TypeInfo& info) {
        if constexpr (!std::is_abstract_v<U> && requires { U::Resource; }) {
            static_assert(std::is_convertible_v<decltype(U::Resource), SingletonScriptableObjectAttribute>,
                          "Resource must be a SingletonScriptableObjectAttribute");
            Add({std::string(U::Resource.Filename()), &info});
        }
    }

protected:
    SingletonScriptableObjectBase() = default;

private:
    static void Add(Entry entry);
};

template <class T>
class SingletonScriptableObject : public SingletonScriptableObjectBase {
public:
    // The loaded asset; null when its file was not found (or before the boot hook ran). Never loads.
    static T* Instance() { return instance; }

    void Initialize() override {
        tf::EngineLoop::AtShutdown([] { instance = nullptr; });
        instance = static_cast<T*>(this);
    }

protected:
    SingletonScriptableObject() = default;
    static inline T* instance = nullptr;
};

}  // namespace MorvalenTools::Core::DesignPatterns
