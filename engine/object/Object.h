// Object: the base of GameObject, Component and Asset.
// Ref<T>: a reference to an object that may be destroyed; it tests false once the object is gone
// (the engine's "empty or destroyed" check). Destruction requested with Destroy() completes at the end
// of the frame, so a Ref stays true until then; DestroyImmediate() ends the object at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace tf {

class Object;

namespace detail {
// The table of live objects: a slot index plus a generation identifies one object for its life.
struct ObjectTable {
    static std::uint32_t Register(Object* object, std::uint32_t& generation);
    static void Unregister(std::uint32_t slot);
    static bool Alive(std::uint32_t slot, std::uint32_t generation);
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string_view name) { name_ = std::string(name); }
    int GetInstanceID() const { return instanceId_; }
    // True once Destroy() was asked for; the object stays usable until the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }

protected:
    friend void Destroy(Object* object, float delay);
    friend void DestroyImmediate(Object* object);
    friend class DestroyQueue;
    // How an object other than a GameObject or Component ends (assets free themselves here).
    virtual void DestroyNow() {}
    bool destroyRequested_ = false;

private:
    std::string name_;
    int instanceId_ = 0;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// Ends the object at the end of the frame (or after delay seconds of game time).
// Destroying a GameObject destroys its subtree; destroying a component removes it from its object.
void Destroy(Object* object, float delay = 0.f);
// Ends the object now.
void DestroyImmediate(Object* object);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* object) { Reset(object); }  // NOLINT: a raw pointer converts, as a reference assignment would
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {  // NOLINT
        Reset(other.get());
    }

    T* get() const { return ptr_ && detail::ObjectTable::Alive(slot_, generation_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }  // NOLINT

    void Reset(T* object = nullptr) {
        ptr_ = object;
        if (object) {
            const Object* base = object;
            slot_ = base->slot();
            generation_ = base->generation();
        } else {
            slot_ = generation_ = 0;
        }
    }
    Ref& operator=(T* object) {
        Reset(object);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    template <class U>
    bool operator==(const Ref<U>& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// True when the object exists and was not destroyed.
template <class T>
bool IsAlive(const Ref<T>& r) { return static_cast<bool>(r); }

}  // namespace tf
