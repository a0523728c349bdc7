// Event<Args...>: the system's multicast event.
//   OnTouchDown.Add(this, &TilePuzzle::OnTouchDown);    // removed by the same pair
//   EventToken t = OnStart.Add([&] { ... });            // a lambda is removed by its token
//   OnTouchDown.Invoke(finger);                         // subscription order, synchronously
//   OnNextDown.TakeAll().Invoke(finger);                // one-shot: emptied before subscribers run
// Remove takes away the last matching subscription. Invoke works on a snapshot: subscribers added or
// removed during a call take effect from the next call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace tf {

using EventToken = std::uint64_t;

template <class... Args>
class Event {
    // A member-function pointer kept as raw bytes so that subscriptions compare for removal.
    struct MemberKey {
        alignas(std::max_align_t) unsigned char bytes[16] = {};
        const std::type_info* type = nullptr;
        bool operator==(const MemberKey& o) const {
            return type == o.type && std::memcmp(bytes, o.bytes, sizeof bytes) == 0;
        }
    };
    struct Sub {
        EventToken token = 0;
        const void* object = nullptr;
        MemberKey key;
        void (*thunk)(const void* object, const MemberKey& key, Args... args) = nullptr;
        std::function<void(Args...)> fn;
    };
    using List = std::vector<Sub>;

public:
    Event() = default;
    Event(const Event& o) : subs_(o.subs_), nextToken_(o.nextToken_) {}
    Event& operator=(const Event& o) {
        subs_ = o.subs_;
        nextToken_ = o.nextToken_;
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    EventToken Add(C* object, M method) {
        static_assert(sizeof(M) <= 16, "member function pointer too large");
        Sub s;
        s.token = ++nextToken_;
        s.object = object;
        std::memcpy(s.key.bytes, &method, sizeof(M));
        s.key.type = &typeid(M);
        s.thunk = [](const void* obj, const MemberKey& key, Args... args) {
            M m;
            std::memcpy(&m, key.bytes, sizeof(M));
            (static_cast<C*>(const_cast<void*>(obj))->*m)(std::forward<Args>(args)...);
        };
        Mutable().push_back(std::move(s));
        return nextToken_;
    }

    template <class F>
        requires std::is_invocable_v<F&, Args...> && (!std::is_member_function_pointer_v<F>)
    EventToken Add(F&& fn) {
        Sub s;
        s.token = ++nextToken_;
        s.fn = std::function<void(Args...)>(std::forward<F>(fn));
        Mutable().push_back(std::move(s));
        return nextToken_;
    }

    // Removes the last subscription of that object and method; false when there is none.
    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    bool Remove(C* object, M method) {
        if (!subs_) return false;
        MemberKey key;
        std::memcpy(key.bytes, &method, sizeof(M));
        key.type = &typeid(M);
        for (auto i = subs_->size(); i-- > 0;) {
            const Sub& s = (*subs_)[i];
            if (s.thunk && s.object == object && s.key == key) {
                auto& list = Mutable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    bool Remove(EventToken token) {
        if (!subs_) return false;
        for (auto i = subs_->size(); i-- > 0;) {
            if ((*subs_)[i].token == token) {
                auto& list = Mutable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    void Invoke(Args... args) const {
        if (!subs_ || subs_->empty()) return;
        std::shared_ptr<const List> snapshot = subs_;  // mutations during the call copy the list
        for (const Sub& s : *snapshot) {
            if (s.thunk)
                s.thunk(s.object, s.key, args...);
            else
                s.fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    // Moves every subscription out, leaving this event empty (for one-shot events).
    Event TakeAll() {
        Event taken;
        taken.subs_ = std::move(subs_);
        taken.nextToken_ = nextToken_;
        subs_.reset();
        return taken;
    }

    void Clear() { subs_.reset(); }
    bool empty() const { return !subs_ || subs_->empty(); }
    std::size_t size() const { return subs_ ? subs_->size() : 0; }
    explicit operator bool() const { return !empty(); }

private:
    List& Mutable() {
        if (!subs_)
            subs_ = std::make_shared<List>();
        else if (subs_.use_count() > 1)  // someone is iterating a snapshot: copy on write
            subs_ = std::make_shared<List>(*subs_);
        return const_cast<List&>(*subs_);
    }

    std::shared_ptr<const List> subs_;
    EventToken nextToken_ = 0;
};

}  // namespace tf
