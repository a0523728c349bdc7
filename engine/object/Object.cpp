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
// Process-wide, not engine state: settings assets and prefab templates are objects too and live in
// caches across engine runs, and a Ref kept from one run must test false in the next. Never destroyed:
// objects owned by other statics may end after it at exit.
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
void DestroyQueue::Push(Object* object, double due) {
    if (!state_) {  // no engine, no end of frame: at once
        DestroyImmediate(object);
        return;
    }
    state_->queue.push_back({object, object->slot(), object->generation(), due});
}

void DestroyQueue::Flush(double now) {
    if (!state_ || state_->queue.empty()) return;
    // OnDestroy hooks may destroy more: take what is due now, keep the rest for later frames.
    auto& q = state_->queue;
    auto& due = state_->due;
    due.clear();
    std::size_t kept = 0;
    for (const auto& p : q) {
        if (p.due <= now)
            due.push_back(p);
        else
            q[kept++] = p;
    }
    q.resize(kept);
    for (std::size_t i = 0; i < due.size(); ++i)
        if (detail::ObjectTable::Alive(due[i].slot, due[i].generation)) DestroyImmediate(due[i].object);
    due.clear();
}

void DestroyQueue::Clear() {
    if (state_) state_->queue.clear();
}
std::size_t DestroyQueue::size() { return state_ ? state_->queue.size() : 0; }

}  // namespace tf
