// Singleton<T>: a component of which one instance is registered and reached through T::Instance().
//   class CombatManager : public Singleton<CombatManager> {
//   public:
//       static constexpr SingletonAttribute Policies{DontDestroyOnLoadMode::Disable, MultipleInstanceMode::Ignore,
//                                                    AutoCreateMode::Enable, DestroyMode::Component};
//   };
// Without `Policies` a class gets the defaults (Enable, Ignore, Enable, Component). Subclasses that override
// Awake or OnDestroy call Singleton<T>::Awake() first / Singleton<T>::OnDestroy().
// Destroy() completes at the end of the frame, so a replaced instance can stay registered until then.
// The instance lives in an InstanceSlot; the one place that searches the scene is FindLoadedInstance(),
// and it searches only while some T exists unregistered: an absent optional singleton costs nothing.
#pragma once

#include "MorvalenTools/core/InstanceSlot.h"
#include "MorvalenTools/core/SingletonAttribute.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/app/EngineLoop.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"

#include <type_traits>

namespace MorvalenTools::Core::DesignPatterns {

template <class T>
class Singleton : public tf::Behaviour {
public:
    // The registered instance; while none is alive, looks one up among the loaded objects and, if the
    // class allows it, creates one. Empty when none could be found or made.
    static T* Instance() {
        if (!Slot::Get()) Register(nullptr, nullptr, false);
        return Slot::Get();
    }

    // Registers `instance` or, when none is found, adds a new T to `gameObject` (a new object when null),
    // whatever the class's AutoCreate policy says.
    static void Instantiate(T* instance, tf::GameObject* gameObject) { Register(instance, gameObject, true); }

    // Destroys the registered instance (its object, or only the component); its OnDestroy clears the
    // registration.
    static void Uninstantiate(bool destroyGameObject) {
        T* current = Slot::Get();
        if (!current) return;
        if (destroyGameObject)
            tf::Destroy(current->gameObject());
        else
            tf::Destroy(current);
    }

    static constexpr SingletonAttribute SingletonPolicies() {
        if constexpr (requires { T::Policies; }) {
            static_assert(std::is_convertible_v<decltype(T::Policies), SingletonAttribute>,
                          "Policies must be a SingletonAttribute");
            return T::Policies;
        } else {
            return SingletonAttribute{};
        }
    }

    void Awake() override {
        if (Slot::Get() != this) Register(static_cast<T*>(this), nullptr, false);
    }

    void OnDestroy() override {
        if (Slot::Get() == this) {
            OnUninstantiate();
            Slot::Clear();
        }
    }

    void OnApplicationQuit() override {
        HookShutdown();
        onApplicationQuit = true;
    }

protected:
    Singleton() { ++live_; }
    ~Singleton() override { --live_; }

    // Called on an instance when it becomes the registered one.
    virtual void OnInstantiate() {}
    // Called on the registered instance when it is destroyed.
    virtual void OnUninstantiate() {}

    // The registered instance without looking anything up (empty when none is alive).
    static T* Registered() { return Slot::Get(); }

private:
    using Slot = InstanceSlot<T>;

    // The first active loaded object with a T. Every T counts itself while it exists, so with none at
    // all the answer is known without walking the scene.
    static T* FindLoadedInstance() { return live_ > 0 ? tf::FindObjectOfType<T>() : nullptr; }

    static void Register(T* candidate, tf::GameObject* target, bool force) {
        HookShutdown();
        if (onApplicationQuit || tf::Application::isQuitting()) return;
        constexpr SingletonAttribute policies = SingletonPolicies();

        if (Slot::Get()) {
            if (policies.MultipleInstance() == MultipleInstanceMode::Ignore) {
                if (candidate) DestroyInstance(candidate, policies);
                return;
            }
            DestroyInstance(Slot::Get(), policies);
        }

        // A Replace above only takes effect at the end of the frame, so this can find the old instance again.
        SetRegistered(FindLoadedInstance());

        if (!Slot::Get() && (force || policies.AutoCreate() == AutoCreateMode::Enable)) {
            if (!target) target = tf::GameObject::Create(tf::TypeRegistry::FullNameOf<T>());
            // Its Awake registers it already when the object is active.
            SetRegistered(target->template AddComponent<T>());
        }

        if (T* registered = Slot::Get(); registered && policies.DontDestroyOnLoad() == DontDestroyOnLoadMode::Enable)
            tf::DontDestroyOnLoad(registered->gameObject());
    }

    static void DestroyInstance(T* instance, const SingletonAttribute& policies) {
        if (policies.Destroy() == DestroyMode::GameObject)
            tf::Destroy(instance->gameObject());
        else
            tf::Destroy(instance);
    }

    static void SetRegistered(T* instance) {
        if (Slot::Get() == instance) return;
        Slot::Set(instance);
        if (instance) static_cast<Singleton*>(instance)->OnInstantiate();
    }

    // Static state belongs to one engine run.
    static void HookShutdown() {
        if (shutdownHooked_) return;
        shutdownHooked_ = true;
        tf::EngineLoop::AtShutdown(&ResetStatics);
    }
    static void ResetStatics() {
        Slot::Clear();
        onApplicationQuit = false;
    }

    static inline int live_ = 0;  // T components in existence, registered or not
    static inline bool onApplicationQuit = false;
    static inline bool shutdownHooked_ = false;
};

}  // namespace MorvalenTools::Core::DesignPatterns
