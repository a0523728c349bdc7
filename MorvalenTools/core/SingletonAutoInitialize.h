// SingletonAutoInitialize<T>: a component the toolkit creates by itself, once per run, before the first
// scene, on a persistent object named after the class's full name. A concrete class joins the list with
//   class Device : public SingletonAutoInitialize<Device> { ... };
//   MORVALEN_AUTO_INITIALIZE(Device);            // after the class, in its namespace, in its header
// and SingletonAutoInitializeBase::InitializeAll() (called by the engine start-up) creates every class on
// the list, the lowest ExecutionOrder first.
#pragma once

#include "MorvalenTools/core/InstanceSlot.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/app/EngineLoop.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Scene.h"

#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace MorvalenTools::Core::DesignPatterns {

class SingletonAutoInitializeBase : public tf::Behaviour {
public:
    // Creates each listed class that has no live instance yet. Call once before the first scene loads.
    static void InitializeAll();

    struct Entry {
        std::type_index type;
        int executionOrder;
        std::string (*fullName)();
        bool (*exists)();
        void (*create)();
    };
    // Adds T to the list (once, however many files include its header).
    template <class T>
    static bool Register() {
        static_assert(std::is_base_of_v<SingletonAutoInitializeBase, T>, "T must derive from SingletonAutoInitialize<T>");
        static_assert(!std::is_abstract_v<T>, "only concrete classes are created");
        int order = 0;
        if constexpr (requires { T::ExecutionOrder; }) order = T::ExecutionOrder;
        return Add({typeid(T), order, &tf::TypeRegistry::FullNameOf<T>, [] { return T::Instance() != nullptr; }, &Create<T>});
    }
    static const std::vector<Entry>& Registered();

protected:
    SingletonAutoInitializeBase() = default;

private:
    static bool Add(const Entry& entry);
    template <class T>
    static void Create() {
        tf::GameObject* go = tf::GameObject::Create(tf::TypeRegistry::FullNameOf<T>());
        go->AddComponent<T>();
        tf::DontDestroyOnLoad(go);
    }
};

template <class T>
class SingletonAutoInitialize : public SingletonAutoInitializeBase {
public:
    // The registered instance; empty before InitializeAll() created it. Never creates one.
    static T* Instance() { return InstanceSlot<T>::Get(); }

    void Awake() override { InstanceSlot<T>::Set(static_cast<T*>(this)); }

protected:
    SingletonAutoInitialize() = default;

};

}  // namespace MorvalenTools::Core::DesignPatterns

#define MORVALEN_AUTO_INITIALIZE(Type)                                                      \
    inline const bool morvalenAutoInitialize_##Type =                                       \
        ::MorvalenTools::Core::DesignPatterns::SingletonAutoInitializeBase::Register<Type>()
