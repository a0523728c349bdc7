// EventBus: a global, type-keyed publish/subscribe facility. Each kind of event is a class of its own:
//   class LevelWon : public EventBus::EventBusAction<> {};        // no payload
//   class CoinsChanged : public EventBus::EventBusAction<int> {}; // one value
//   EventBus::Get<CoinsChanged>().AddListener(this, &Wallet::OnCoins);
//   EventBus::Get<CoinsChanged>().Invoke(12);
// The bus keeps exactly one instance per event class, created on first use. Listeners are called in the
// order they were added; a member listener is removed by the same object and method (the last such
// subscription goes), a lambda by the token AddListener returned.
#pragma once

#include "engine/reflect/TypeRegistry.h"
#include "engine/core/Event.h"

#include <memory>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace MorvalenTools::Core::DesignPatterns {

class BaseEventBusAction {
public:
    virtual ~BaseEventBusAction() = default;

protected:
    BaseEventBusAction() = default;
};

struct EventBusHubAccess;  // tests reach the hub's private binding through this

class EventBus {
public:
    // EventBusAction<> carries no payload; EventBusAction<T> passes one T to its listeners.
    template <class T = void>
    class EventBusAction;
    class EventBusHub;

    // The single instance of that event class, created on first call.
    template <class E>
    static E& Get();

private:
    static EventBusHub& Hub();
};

template <class T>
class EventBus::EventBusAction : public BaseEventBusAction {
public:
    tf::Event<T> callback;

    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    tf::EventToken AddListener(C* object, M method) { return callback.Add(object, method); }
    template <class F>
        requires std::is_invocable_v<F&, T>
    tf::EventToken AddListener(F&& handler) { return callback.Add(std::forward<F>(handler)); }
    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    void RemoveListener(C* object, M method) { callback.Remove(object, method); }
    void RemoveListener(tf::EventToken token) { callback.Remove(token); }
    void RemoveAllListener() { callback.Clear(); }
    void Invoke(T value) { callback.Invoke(value); }

protected:
    EventBusAction() = default;
};

template <>
class EventBus::EventBusAction<void> : public BaseEventBusAction {
public:
    tf::Event<> callback;

    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    tf::EventToken AddListener(C* object, M method) { return callback.Add(object, method); }
    template <class F>
        requires std::is_invocable_v<F&>
    tf::EventToken AddListener(F&& handler) { return callback.Add(std::forward<F>(handler)); }
    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    void RemoveListener(C* object, M method) { callback.Remove(object, method); }
    void RemoveListener(tf::EventToken token) { callback.Remove(token); }
    void RemoveAllListener() { callback.Clear(); }
    void Invoke() { callback.Invoke(); }

protected:
    EventBusAction() = default;
};

class EventBus::EventBusHub {
public:
    EventBusHub() = default;
    EventBusHub(const EventBusHub&) = delete;
    EventBusHub& operator=(const EventBusHub&) = delete;

    template <class E>
    E& Get() {
        static_assert(std::is_base_of_v<BaseEventBusAction, E>, "an event class derives from EventBusAction");
        auto it = eventBusActions.find(std::type_index(typeid(E)));
        if (it != eventBusActions.end()) return static_cast<E&>(*it->second);
        return Bind<E>();
    }

private:
    friend struct EventBusHubAccess;
    using Factory = std::unique_ptr<BaseEventBusAction> (*)();

    // Creates and stores the instance of `type`; when one is stored already, logs an error and returns it.
    BaseEventBusAction& Bind(std::type_index type, std::string_view fullName, Factory make);
    template <class E>
    E& Bind() {
        return static_cast<E&>(Bind(std::type_index(typeid(E)), tf::TypeRegistry::FullNameOf<E>(),
                                    []() -> std::unique_ptr<BaseEventBusAction> { return std::make_unique<E>(); }));
    }

    std::unordered_map<std::type_index, std::unique_ptr<BaseEventBusAction>> eventBusActions;
};

template <class E>
E& EventBus::Get() {
    return Hub().Get<E>();
}

}  // namespace MorvalenTools::Core::DesignPatterns
