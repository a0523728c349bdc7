#include "engine/object/Object.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/DestroyQueue.h"
#include "engine/object/GameObject.h"

#include <vector>

namespace tf {
namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used: it is the empty reference
    std::vector<std::uint32_t> free;
};
// Never destroyed: objects owned by other statics may end after it at exit.
Table& T() {
    static Table& t = *new Table;
    return t;
}
int g_nextInstanceId = 0;
}  // namespace

std::uint32_t detail::ObjectTable::Register(Object* object, std::uint32_t& generation) {
    auto& t = T();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = object;
    generation = t.slots[index].generation;
    return index;
}

void detail::ObjectTable::Unregister(std::uint32_t slot) {
    auto& t = T();
    t.slots[slot].object = nullptr;
    t.slots[slot].generation++;  // every Ref to the old object now tests false
    t.free.push_back(slot);
}

bool detail::ObjectTable::Alive(std::uint32_t slot, std::uint32_t generation) {
    const auto& slots = T().slots;
    return slot != 0 && slot < slots.size() && slots[slot].generation == generation;
}

Object::Object() : instanceId_(++g_nextInstanceId) { slot_ = detail::ObjectTable::Register(this, generation_); }

Object::~Object() { detail::ObjectTable::Unregister(slot_); }

void Destroy(Object* object, float delay) {
    if (!object) return;
    object->destroyRequested_ = true;
    DestroyQueue::Push(object, Time::timeAsDouble() + (delay > 0 ? delay : 0));
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* g = dynamic_cast<GameObject*>(object)) {
        if (g->destroying_) return;
        g->destroying_ = true;
        g->destroyRequested_ = true;
        g->DestroySubtreeHooks();
        std::unique_ptr<GameObject> owned = g->Detach();
        owned.reset();
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroying the transform component is not permitted. Destroy the GameObject instead.");
            return;
        }
        if (GameObject* g = c->gameObject()) g->RemoveComponent(c);
        return;
    }
    object->DestroyNow();
}

// ---- the destroy queue ----
namespace {
struct Pending {
    Object* object;
    std::uint32_t slot, generation;
    double due;
};
std::vector<Pending>& Queue() {
    static std::vector<Pending> q;
    return q;
}
}  // namespace

void DestroyQueue::Push(Object* object, double due) {
    Queue().push_back({object, object->slot(), object->generation(), due});
}

void DestroyQueue::Flush(double now) {
    auto& q = Queue();
    if (q.empty()) return;
    // OnDestroy hooks may destroy more: take what is due now, keep the rest for later frames.
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (const auto& p : q) (p.due <= now ? due : later).push_back(p);
    q.swap(later);
    for (const auto& p : due)
        if (detail::ObjectTable::Alive(p.slot, p.generation)) DestroyImmediate(p.object);
}

void DestroyQueue::Clear() { Queue().clear(); }
std::size_t DestroyQueue::size() { return Queue().size(); }

}  // namespace tf
