/*
 * Runs the state machines of all animators and writes the resulting poses to their bones. Create
 * fills a slot, Bind maps clip channels to bone indices and records the rest pose, and Reset then
 * starts the layers from it. Each Update steps the active slots: clocks advance, at most one
 * transition per layer starts, layers are blended from the bottom up, and the bones are written
 * once at the end. Ids carry a generation that must match the slot's, so calls with an outdated id
 * do nothing or return defaults.
 */
#include "engine/animation/AnimationModule.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tf {

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return tagHash == Animator::StringToHash(tag); }
// Either the bare state name or the full path matches.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int h = Animator::StringToHash(name);
    return h == shortNameHash || h == fullPathHash;
}

namespace {
using Controller = AnimatorController;

// Weights at or beyond the ends return an input unchanged. In between, b's rotation is negated if
// it lies on the far side, because q and -q are the same rotation and the blend should go the
// short way. The weighted sum is shorter than unit length, hence the normalize.
BonePose Blend(const BonePose& a, const BonePose& b, float w) {
    if (w <= 0) return a;
    if (w >= 1) return b;
    BonePose r;
    r.position = glm::mix(a.position, b.position, w);
    r.scale = glm::mix(a.scale, b.scale, w);
    glm::quat qb = b.rotation;
    if (glm::dot(static_cast<const glm::quat&>(a.rotation), qb) < 0) qb = -qb;
    r.rotation = glm::normalize(glm::quat(a.rotation) * (1 - w) + qb * w);
    return r;
}

// Walks depth first with the parent before its children, and the first transform with a given name
// keeps the entry. The out list must already be as long as names; names without a match stay
// empty.
void FindBones(Transform* t, const std::vector<std::string>& names, std::vector<Ref<Transform>>& out) {
    if (!t) return;
    const std::string& n = t->gameObject()->name();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!out[i] && names[i] == n) out[i] = t;
    for (int c = 0; c < t->childCount(); ++c) FindBones(t->GetChild(c), names, out);
}
}  // namespace

// Everything one animator needs between updates. The bone names, bones and pose buffers are
// parallel arrays that share one bone index.
struct AnimationModule::Slot {
    struct LayerRun {
        int current = -1;
        float currentTime = 0;  // normalized
        int next = -1;
        float nextTime = 0;
        float elapsed = 0, duration = 0;
        int transition = -1;      // index into the layer's transitions while one runs
        bool fromSnapshot = false;  // an interrupted blend is the source
        float weight = 1;
        std::vector<BonePose> last;      // this layer's pose of the last update
        std::vector<BonePose> snapshot;  // the frozen source of an interrupting transition
    };
    // Outlives the reuse of the slot: Destroy raises it, so ids handed out earlier no longer
    // match.
    std::uint32_t generation = 1;
    bool alive = false, active = true, unscaled = false;
    float speed = 1;
    std::shared_ptr<Controller> controller;
    std::vector<float> params;
    std::vector<LayerRun> layers;
    std::vector<std::string> boneNames;
    std::vector<Ref<Transform>> bones;
    // The rest pose is what the bones held at binding, pose collects the layers, and a and b are
    // scratch buffers for the two sides of a blend.
    std::vector<BonePose> rest, pose, a, b;
    // [layer][state][channel] -> bone slot or -1
    std::vector<std::vector<std::vector<int>>> bindings;
};

// Every engine run gets its animation, made with the loop and hooked into its animation phase.
TF_ENGINE_MODULE(AnimationModule, ModuleOrder::Animation);

// Slot 0 is created up front and never handed out, because an id with slot 0 means none.
AnimationModule::AnimationModule() : instances_(1), loop_(EngineLoop::current()) {
    if (loop_) token_ = loop_->hooks().animation.Add([this] { Update(); });
}

// The hook captured this, so it must be removed before the module goes away.
AnimationModule::~AnimationModule() {
    if (loop_) loop_->hooks().animation.Remove(token_);
}

AnimationModule& AnimationModule::Attach(EngineLoop& loop) {
    if (AnimationModule* m = loop.Find<AnimationModule>()) return *m;
    return loop.Add<AnimationModule>();  // a loop made with the core only
}

AnimationModule* AnimationModule::Instance() {
    EngineLoop* loop = EngineLoop::current();
    return loop ? loop->Find<AnimationModule>() : nullptr;
}

// Rejects empty, out-of-range, destroyed and outdated ids. The pointer must not be kept across
// Create, which may grow the array and move the slots.
AnimationModule::Slot* AnimationModule::Find(AnimatorId id) {
    if (!id || id.slot >= instances_.size()) return nullptr;
    Slot& in = instances_[id.slot];
    return in.alive && in.generation == id.generation ? &in : nullptr;
}
const AnimationModule::Slot* AnimationModule::Find(AnimatorId id) const {
    return const_cast<AnimationModule*>(this)->Find(id);
}
bool AnimationModule::IsValid(AnimatorId id) const { return Find(id) != nullptr; }

// Freed slots are reused before the array grows, the last freed first.
AnimatorId AnimationModule::Create(Transform* root, std::shared_ptr<AnimatorController> controller) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(instances_.size());
        instances_.emplace_back();
    }
    Slot& in = instances_[slot];
    // Saved across the wipe below; starting again at 1 could make an old id match the new
    // animator.
    const std::uint32_t generation = in.generation;
    in = Slot{};
    in.generation = generation;
    in.alive = true;
    in.controller = std::move(controller);
    // Bind must come first, since Reset copies the rest pose it records.
    Bind(in, root);
    Reset(in);
    return {slot, generation};
}

// Wiping the slot drops its hold on the controller and bones; the bones keep the pose they had. A
// second call with the same id finds nothing, so a slot cannot enter the free list twice.
void AnimationModule::Destroy(AnimatorId id) {
    Slot* in = Find(id);
    if (!in) return;
    const std::uint32_t next = in->generation + 1;
    *in = Slot{};
    in->generation = next;
    free_.push_back(id.slot);
}

// Gathers the bone names used by the clips, looks them up in one walk below the root, and reads
// the rest pose from the transforms found.
void AnimationModule::Bind(Slot& in, Transform* root) {
    const Controller* c = in.controller.get();
    in.boneNames.clear();
    in.bindings.clear();
    if (c) {
        // Gives each distinct name one index, shared by all states and layers: Hips, Spine, Hips
        // yields 0, 1, 0.
        auto slotOf = [&](const std::string& name) {
            for (std::size_t i = 0; i < in.boneNames.size(); ++i)
                if (in.boneNames[i] == name) return static_cast<int>(i);
            in.boneNames.push_back(name);
            return static_cast<int>(in.boneNames.size() - 1);
        };
        for (const auto& layer : c->layers()) {
            auto& perState = in.bindings.emplace_back();
            for (const auto& state : layer.states) {
                auto& channels = perState.emplace_back();
                // A state without a clip still has its empty list, which keeps the binding indices
                // in step with the state indices.
                if (!state.clip) continue;
                for (const auto& ch : state.clip->channels()) channels.push_back(slotOf(ch.target));
            }
        }
    }
    // Sized before the search, because FindBones writes by index.
    in.bones.assign(in.boneNames.size(), Ref<Transform>());
    FindBones(root, in.boneNames, in.bones);
    // A channel whose bone is missing is skipped.
    for (auto& perState : in.bindings)
        for (auto& channels : perState)
            for (int& s : channels)
                if (s >= 0 && !in.bones[static_cast<std::size_t>(s)]) s = -1;
    const std::size_t n = in.bones.size();
    // Bones that were not found keep a default pose here, so the arrays stay parallel.
    in.rest.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        if (Transform* t = in.bones[i].get())
            in.rest[i] = {t->localPosition(), t->localRotation(), t->localScale()};
    in.pose = in.rest;
    in.a.resize(n);
    in.b.resize(n);
}

// Parameters are copied in the controller's order, so an index from FindParameter also fits
// params. Without a controller both lists stay empty.
void AnimationModule::Reset(Slot& in) {
    const Controller* c = in.controller.get();
    in.params.clear();
    in.layers.clear();
    if (!c) return;
    for (const auto& p : c->parameters()) in.params.push_back(p.defaultValue);
    for (const auto& layer : c->layers()) {
        auto& run = in.layers.emplace_back();
        run.current = layer.defaultState;
        run.weight = layer.weight;
        run.last = in.rest;
        run.snapshot = in.rest;
    }
    if (!in.layers.empty()) in.layers[0].weight = 1;  // the base layer always counts fully
}

// The old bones get their rest pose back before Bind reads the transforms; otherwise the current
// animated pose would be recorded as the new rest pose.
void AnimationModule::Rebind(AnimatorId id, Transform* root) {
    Slot* in = Find(id);
    if (!in) return;
    // Put the bones back as they were found, then bind anew.
    for (std::size_t i = 0; i < in->bones.size(); ++i)
        if (Transform* t = in->bones[i].get()) {
            t->SetLocalPosition(in->rest[i].position);
            t->SetLocalRotation(in->rest[i].rotation);
            t->SetLocalScale(in->rest[i].scale);
        }
    Bind(*in, root);
    Reset(*in);
}

void AnimationModule::SetActive(AnimatorId id, bool active) {
    if (Slot* in = Find(id)) in->active = active;
}
void AnimationModule::SetSpeed(AnimatorId id, float speed) {
    if (Slot* in = Find(id)) in->speed = speed;
}
void AnimationModule::SetUnscaledTime(AnimatorId id, bool unscaled) {
    if (Slot* in = Find(id)) in->unscaled = unscaled;
}
// Layer 0 is refused because the base layer has a fixed weight of 1.
void AnimationModule::SetLayerWeight(AnimatorId id, int layer, float weight) {
    Slot* in = Find(id);
    if (in && layer > 0 && layer < static_cast<int>(in->layers.size()))
        in->layers[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.f, 1.f);
}
float AnimationModule::GetLayerWeight(AnimatorId id, int layer) const {
    const Slot* in = Find(id);
    if (!in || layer < 0 || layer >= static_cast<int>(in->layers.size())) return 0;
    return in->layers[static_cast<std::size_t>(layer)].weight;
}
int AnimationModule::layerCount(AnimatorId id) const {
    const Slot* in = Find(id);
    return in ? static_cast<int>(in->layers.size()) : 0;
}

// The type must match exactly, although the value of each kind is stored as a float.
bool AnimationModule::SetParameter(AnimatorId id, int hash, float value, AnimatorParameterType type) {
    Slot* in = Find(id);
    if (!in || !in->controller) return false;
    int p = in->controller->FindParameter(hash);
    if (p < 0 || in->controller->parameters()[static_cast<std::size_t>(p)].type != type) return false;
    in->params[static_cast<std::size_t>(p)] = value;
    return true;
}

bool AnimationModule::GetParameter(AnimatorId id, int hash, AnimatorParameterType type, float& value) const {
    const Slot* in = Find(id);
    if (!in || !in->controller) return false;
    int p = in->controller->FindParameter(hash);
    if (p < 0 || in->controller->parameters()[static_cast<std::size_t>(p)].type != type) return false;
    value = in->params[static_cast<std::size_t>(p)];
    return true;
}

namespace {
AnimatorStateInfo InfoOf(const AnimatorController::State& s, float time, float speed) {
    AnimatorStateInfo i;
    i.fullPathHash = s.fullPathHash;
    i.shortNameHash = s.nameHash;
    i.tagHash = s.tagHash;
    i.normalizedTime = time;
    i.length = s.length;
    i.speed = speed;
    i.loop = s.loop;
    return i;
}
}  // namespace

// A stale id, a layer out of range or a layer with no current state gives a default info.
AnimatorStateInfo AnimationModule::CurrentState(AnimatorId id, int layer) const {
    const Slot* in = Find(id);
    if (!in || layer < 0 || layer >= static_cast<int>(in->layers.size())) return {};
    const auto& run = in->layers[static_cast<std::size_t>(layer)];
    if (run.current < 0) return {};
    const auto& s = in->controller->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.current)];
    return InfoOf(s, run.currentTime, s.speed * in->speed);
}

AnimatorStateInfo AnimationModule::NextState(AnimatorId id, int layer) const {
    const Slot* in = Find(id);
    if (!in || layer < 0 || layer >= static_cast<int>(in->layers.size())) return {};
    const auto& run = in->layers[static_cast<std::size_t>(layer)];
    if (run.next < 0) return {};
    const auto& s = in->controller->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.next)];
    return InfoOf(s, run.nextTime, s.speed * in->speed);
}

bool AnimationModule::IsInTransition(AnimatorId id, int layer) const {
    const Slot* in = Find(id);
    if (!in || layer < 0 || layer >= static_cast<int>(in->layers.size())) return false;
    return in->layers[static_cast<std::size_t>(layer)].next >= 0;
}

void AnimationModule::Update() { Update(Time::deltaTime(), Time::unscaledDeltaTime()); }

// Events are cleared first, so the list covers a single update. Listeners of posed run after the
// last animator is done and can read all skeletons in their new pose.
void AnimationModule::Update(float gameDelta, float unscaledDelta) {
    events_.clear();
    for (std::uint32_t slot = 1; slot < instances_.size(); ++slot) {
        Slot& in = instances_[slot];
        if (!in.alive || !in.active || !in.controller) continue;
        Step(slot, in, in.unscaled ? unscaledDelta : gameDelta);
    }
    posed.Invoke();
}

// Advances one animator by dt seconds. The lambdas read the slot's live parameters, so a trigger
// used up by one layer is already gone for the layers after it.
void AnimationModule::Step(std::uint32_t slot, Slot& in, float dt) {
    const Controller& c = *in.controller;
    const auto& conds = c.conditions();
    // Three factors multiply: the state's speed, its optional speed parameter and the animator's
    // speed.
    auto stateSpeed = [&](const Controller::State& s) {
        float m = s.speedParameter >= 0 ? in.params[static_cast<std::size_t>(s.speedParameter)] : 1.f;
        return s.speed * m * in.speed;
    };
    // All conditions must hold, and a transition without conditions passes.
    auto conditionsHold = [&](const Controller::Transition& t) {
        for (int k = 0; k < t.conditionCount; ++k) {
            const auto& cd = conds[static_cast<std::size_t>(t.firstCondition + k)];
            const float v = in.params[static_cast<std::size_t>(cd.parameter)];
            bool ok = false;
            switch (cd.mode) {
                case AnimatorConditionMode::If: ok = v != 0; break;
                case AnimatorConditionMode::IfNot: ok = v == 0; break;
                case AnimatorConditionMode::Greater: ok = v > cd.threshold; break;
                case AnimatorConditionMode::Less: ok = v < cd.threshold; break;
                // Whole numbers are stored as floats, so both sides are rounded before comparing.
                case AnimatorConditionMode::Equals: ok = std::lround(v) == std::lround(cd.threshold); break;
                case AnimatorConditionMode::NotEqual: ok = std::lround(v) != std::lround(cd.threshold); break;
            }
            if (!ok) return false;
        }
        return true;
    };
    // Past the exit time: for a looping state and an exit time below 1, in every loop from that point to
    // the loop's end (or crossed during this frame).
    auto exitReached = [&](const Controller::Transition& t, const Controller::State& src, float before, float time) {
        if (!t.hasExitTime) return true;
        if (src.loop && t.exitTime < 1) {
            // With an exit time of 0.75, time 1.8 passes because its fraction is 0.8. A step from
            // 0.7 to 1.1 also passes: the fraction is now only 0.1, but the exit point was crossed
            // before the loop wrapped.
            if (time - std::floor(time) >= t.exitTime) return true;
            return std::floor(time) > std::floor(before) && before - std::floor(before) < t.exitTime;
        }
        // Otherwise the total counts, so a looping state with an exit time of 2 has to play twice.
        return time >= t.exitTime;
    };
    // Overwrites just the parts the clip animates; everything else in out keeps what the caller
    // put there.
    auto sample = [&](int layerIndex, int state, float time, std::vector<BonePose>& out) {
        const auto& s = c.layers()[static_cast<std::size_t>(layerIndex)].states[static_cast<std::size_t>(state)];
        if (!s.clip) return;
        // Normalized time 2.25 becomes 0.25 when looping and 1 when not, so a finished state holds
        // its end. Multiplying by the clip's length then gives seconds.
        float t = s.loop ? (time - std::floor(time)) : std::clamp(time, 0.f, 1.f);
        t *= s.clip->length();
        const auto& binding = in.bindings[static_cast<std::size_t>(layerIndex)][static_cast<std::size_t>(state)];
        for (std::size_t ch = 0; ch < binding.size(); ++ch)
            if (binding[ch] >= 0) s.clip->Apply(static_cast<int>(ch), t, out[static_cast<std::size_t>(binding[ch])]);
    };

    // Starting from rest each time keeps poses from building up over frames and returns bones that
    // no layer animates to where they were.
    in.pose = in.rest;
    for (std::size_t li = 0; li < in.layers.size(); ++li) {
        const auto& layer = c.layers()[li];
        auto& run = in.layers[li];
        if (run.current < 0) continue;
        const int L = static_cast<int>(li);

        // 1. time runs on
        const float currentBefore = run.currentTime, nextBefore = run.nextTime;
        const auto& cur = layer.states[static_cast<std::size_t>(run.current)];
        // State time counts plays, not seconds: 0.1 s at speed 1 in a 2 s state adds 0.05.
        run.currentTime += dt * stateSpeed(cur) / cur.length;
        float finishedBefore = currentBefore;  // the current state's time before this frame
        if (run.next >= 0) {
            const auto& nx = layer.states[static_cast<std::size_t>(run.next)];
            run.nextTime += dt * stateSpeed(nx) / nx.length;
            run.elapsed += dt;
            if (run.elapsed >= run.duration) {
                // The finished blend makes the target state current, so the earlier time must come
                // from that state's clock too; exitReached would otherwise compare the times of
                // two different states.
                finishedBefore = nextBefore;
                run.current = run.next;
                run.currentTime = run.nextTime;
                run.next = -1;
                run.transition = -1;
                run.fromSnapshot = false;
            }
        }

        // 2. at most one transition starts
        const bool transitioning = run.next >= 0;
        // The transition index is valid only while a blend runs, so transitioning has to be tested
        // first.
        const bool mayInterrupt = transitioning && layer.transitions[static_cast<std::size_t>(run.transition)].interruptible;
        if (!transitioning || mayInterrupt) {
            // During an interruptible blend, the state being entered decides which transitions may
            // start.
            const int source = transitioning ? run.next : run.current;
            const float sourceTime = transitioning ? run.nextTime : run.currentTime;
            const float sourceBefore = transitioning ? nextBefore : finishedBefore;
            // List order is priority: the first transition that passes fires and ends the search.
            for (std::size_t ti = 0; ti < layer.transitions.size(); ++ti) {
                const auto& t = layer.transitions[ti];
                // A negative from means the transition can start in any state.
                if (t.from >= 0 && t.from != source) continue;
                // Without this, an any-state transition whose condition stays true would enter its
                // own target again and again.
                if (t.from < 0 && !t.canTransitionToSelf && (t.to == source || t.to == run.current)) continue;
                const auto& src = layer.states[static_cast<std::size_t>(source)];
                // Triggers are cleared only after both tests pass, so a transition still waiting
                // for its exit time leaves them set.
                if (!exitReached(t, src, sourceBefore, sourceTime) || !conditionsHold(t)) continue;
                // Fire: its triggers are used up.
                for (int k = 0; k < t.conditionCount; ++k) {
                    const auto& cd = conds[static_cast<std::size_t>(t.firstCondition + k)];
                    if (c.parameters()[static_cast<std::size_t>(cd.parameter)].type == AnimatorParameterType::Trigger)
                        in.params[static_cast<std::size_t>(cd.parameter)] = 0;
                }
                // A relative duration is a share of the source state's length: 0.25 of a 2 s state
                // blends for 0.5 s.
                const float duration = t.fixedDuration ? t.duration : t.duration * src.length;
                if (transitioning) {
                    // Interrupted: what shows now becomes the frozen source.
                    run.snapshot = run.last;
                    // The frozen pose replaces the sampled source until the new blend ends. It
                    // comes from this layer's previous update, so the picture does not jump.
                    run.fromSnapshot = true;
                    run.current = run.next;
                    run.currentTime = run.nextTime;
                }
                // No blend is needed, so the target becomes current at once and any frozen source
                // is dropped.
                if (duration <= 0) {
                    run.current = t.to;
                    run.currentTime = t.offset;
                    run.next = -1;
                    run.transition = -1;
                    run.fromSnapshot = false;
                } else {
                    run.next = t.to;
                    run.nextTime = t.offset;
                    // With nothing elapsed, the blend weight is 0 in this update and the source is
                    // still shown in full; the target gains weight from the next step on.
                    run.elapsed = 0;
                    run.duration = duration;
                    run.transition = static_cast<int>(ti);
                }
                events_.push_back({AnimatorId{slot, in.generation}, L, layer.states[static_cast<std::size_t>(t.to)].nameHash});
                break;
            }
        }

        // 3. this layer's pose, over what the layers below made
        in.a = in.pose;
        // The buffer already holds the pose of the layers below, so bones this state does not
        // animate show through. A snapshot covers every bone and replaces it whole.
        if (run.fromSnapshot)
            in.a = run.snapshot;
        else
            sample(L, run.current, run.currentTime, in.a);
        if (run.next >= 0) {
            // The target side starts from the same lower layers, not from the source state's
            // result.
            in.b = in.pose;
            sample(L, run.next, run.nextTime, in.b);
            // After 0.1 s of a 0.4 s blend the target counts for 0.25.
            const float w = run.duration > 0 ? std::clamp(run.elapsed / run.duration, 0.f, 1.f) : 1.f;
            for (std::size_t i = 0; i < in.a.size(); ++i) in.a[i] = Blend(in.a[i], in.b[i], w);
        }
        // Kept after the cross-fade but before the layer weight is applied, because an
        // interruption uses it as a source that is weighted again below.
        run.last = in.a;
        const float weight = li == 0 ? 1.f : run.weight;
        // A layer of weight 0.5 moves a bone from x = 0 below to x = 1 when its own pose says 2.
        for (std::size_t i = 0; i < in.pose.size(); ++i) in.pose[i] = Blend(in.pose[i], in.a[i], weight);
    }

    // The transforms are written once, after all layers are combined, and bones that were not
    // found are passed over.
    for (std::size_t i = 0; i < in.bones.size(); ++i) {
        Transform* t = in.bones[i].get();
        if (!t) continue;
        const BonePose& p = in.pose[i];
        t->SetLocalPosition(p.position);
        t->SetLocalRotation(p.rotation);
        t->SetLocalScale(p.scale);
    }
}

}  // namespace tf
