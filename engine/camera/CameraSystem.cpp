/*
 * Keeps the virtual cameras' slots and runs their work once a frame, on the loop's lateUpdate.
 * Cameras register for an id and report priority, liveness and pose through it; Tick updates the
 * live ones from children to parents, then runs the brains, which read the finished poses. Ids
 * carry a generation, so one kept after its camera has unregistered resolves to nothing, even when
 * the slot is reused.
 */
#include "engine/camera/CameraSystem.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace tf {

CameraSystem::CameraSystem() {
    if (EngineLoop* loop = EngineLoop::current()) Attach(*loop);
}

CameraSystem::~CameraSystem() {
    // The subscribed lambda holds this object's pointer, so it must be removed before the object
    // goes.
    if (loop_) loop_->hooks().lateUpdate.Remove(token_);
    // A system attached later may have taken over current_, which must then be left alone.
    if (current_ == this) current_ = nullptr;
}

CameraSystem* CameraSystem::Find() { return current_; }

void CameraSystem::Attach(EngineLoop& loop) {
    if (loop_) return;
    loop_ = &loop;
    current_ = this;
    token_ = loop.hooks().lateUpdate.Add([this] { Tick(); });
}

const CameraSystem::Slot* CameraSystem::Get(VirtualCameraId id) const {
    if (!id.valid() || id.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.slot];
    return s.camera && s.generation == id.generation ? &s : nullptr;
}

CameraSystem::Slot* CameraSystem::Get(VirtualCameraId id) {
    return const_cast<Slot*>(static_cast<const CameraSystem*>(this)->Get(id));
}

VirtualCameraId CameraSystem::Register(VirtualCamera* camera, const CameraPose& pose, int priority) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    // The generation is carried over the slot's reset. If id {0, 1} is unregistered and slot 0
    // reused, the new id is {0, 2} and the old one no longer matches.
    std::uint32_t generation = s.generation + 1;
    s = Slot{};
    s.camera = camera;
    s.generation = generation;
    s.priority = priority;
    s.pose = pose;
    return {index, generation};
}

void CameraSystem::Unregister(VirtualCameraId id) {
    Slot* s = Get(id);
    // A second call with the same id stops here, so a slot is not put on the free list twice.
    if (!s) return;
    s->camera = nullptr;
    s->live = false;
    free_.push_back(id.slot);
}

bool CameraSystem::Contains(VirtualCameraId id) const { return Get(id) != nullptr; }

void CameraSystem::SetLive(VirtualCameraId id, bool live) {
    Slot* s = Get(id);
    // Repeating the present state changes nothing: a camera already live keeps its serial and does
    // not jump ahead in a tie.
    if (!s || s->live == live) return;
    s->live = live;
    if (live) {
        s->liveSerial = ++serial_;
        s->fresh = true;
    }
}

bool CameraSystem::IsLive(VirtualCameraId id) const {
    const Slot* s = Get(id);
    return s && s->live;
}

void CameraSystem::SetPriority(VirtualCameraId id, int priority) {
    if (Slot* s = Get(id)) s->priority = priority;
}

int CameraSystem::Priority(VirtualCameraId id) const {
    const Slot* s = Get(id);
    return s ? s->priority : 0;
}

void CameraSystem::SetChild(VirtualCameraId id, bool child) {
    if (Slot* s = Get(id)) s->child = child;
}

void CameraSystem::SetPose(VirtualCameraId id, const CameraPose& pose) {
    if (Slot* s = Get(id)) s->pose = pose;
}

// The reference points into the slot array, which Register may reallocate; copy the pose if it has
// to outlast that. Unknown ids give a default pose.
const CameraPose& CameraSystem::Pose(VirtualCameraId id) const {
    static const CameraPose none;
    const Slot* s = Get(id);
    return s ? s->pose : none;
}

VirtualCamera* CameraSystem::CameraOf(VirtualCameraId id) const {
    const Slot* s = Get(id);
    return s ? s->camera : nullptr;
}

VirtualCameraId CameraSystem::HighestId() const {
    const Slot* best = nullptr;
    std::uint32_t bestIndex = 0;
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (!s.camera || !s.live || s.child) continue;
        // Of two cameras with priority 10 and serials 3 and 5, the one with serial 5 wins.
        if (!best || s.priority > best->priority || (s.priority == best->priority && s.liveSerial > best->liveSerial)) {
            best = &s;
            bestIndex = i;
        }
    }
    return best ? VirtualCameraId{bestIndex, best->generation} : VirtualCameraId{};
}

VirtualCamera* CameraSystem::Highest() const { return CameraOf(HighestId()); }

void CameraSystem::AddBrain(CameraBrain* brain) {
    if (std::find(brains_.begin(), brains_.end(), brain) == brains_.end()) brains_.push_back(brain);
}

void CameraSystem::RemoveBrain(CameraBrain* brain) {
    brains_.erase(std::remove(brains_.begin(), brains_.end(), brain), brains_.end());
}

void CameraSystem::Tick() {
    const float dt = Time::deltaTime();
    // Group cameras read their children's poses, so the deepest cameras go first.
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].camera && slots_[i].live) slots_[i].camera->LinkChildren();
    int maxDepth = 0;
    for (Slot& s : slots_) {
        if (!s.camera || !s.live) continue;
        int depth = 0;
        // The limit of 16 ends the walk if parents form a loop. A group without a parent has depth
        // 0 and its child depth 1, so the child is updated first.
        for (VirtualCamera* p = s.camera->parentCamera(); p && depth < 16; p = p->parentCamera()) ++depth;
        s.depth = depth;
        maxDepth = std::max(maxDepth, depth);
    }
    for (int depth = maxDepth; depth >= 0; --depth) {
        // By index: a camera's update may register others (the array can grow).
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (!slots_[i].camera || !slots_[i].live || slots_[i].depth != depth) continue;
            bool first = slots_[i].fresh;
            // Cleared before the update, so a camera that goes live again during it is still
            // marked fresh for its next one.
            slots_[i].fresh = false;
            slots_[i].camera->UpdateCameraState(dt, first);
        }
    }
    for (std::size_t i = 0; i < brains_.size(); ++i) brains_[i]->UpdateBrain();
}

}  // namespace tf
