/*
 * Creates, activates, moves and tears down scene objects, and runs the behaviour hooks each change
 * calls for. RefreshActive carries an active change down a subtree, while Detach and AttachTo move
 * ownership between a scene's roots and a parent's children. Hooks may destroy or change the very
 * objects being walked, so the code holds Refs across them and tests again afterwards. On a
 * behaviour, awoken_ records that Awake was called and live_ that the runner holds it.
 */
#include "engine/object/GameObject.h"

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/object/BehaviourRunner.h"
#include "engine/object/ComponentList.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cstdlib>

namespace tf {

GameObject* GameObject::Create(std::string_view name, Scene* scene) {
    if (!scene) scene = SceneManager::GetActiveScene();
    if (!scene) {  // scenes are engine state: a programming error, stopped with a reason
        Log::Error("GameObject::Create needs a running engine (an EngineRunner or EngineLoop)");
        std::abort();
    }
    std::unique_ptr<GameObject> owned(new GameObject());
    GameObject* g = owned.get();
    g->SetName(name);
    g->AttachTo(nullptr, scene, std::move(owned));
    auto t = std::make_unique<Transform>();
    g->transform_ = t.get();
    g->Attach(std::move(t), {});
    // activeInHierarchy_ starts false, so this counts as a change and switches the object on, with
    // its transform already in place.
    g->RefreshActive(true);
    return g;
}

GameObject::~GameObject() {
    children_.clear();
    while (!components_.empty()) components_.pop_back();  // the transform goes last
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, const BehaviourTraits& traits) {
    Component* raw = component.get();
    Attach(std::move(component), traits);
    return raw;
}

// Ownership, the back pointer and the list entry are set before any hook, so Awake can already
// reach its object and sibling components.
void GameObject::Attach(std::unique_ptr<Component> component, const BehaviourTraits& traits) {
    Component* c = component.get();
    c->gameObject_ = this;
    ComponentList::Add(c);
    components_.push_back(std::move(component));
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    b->traits_ = traits;
    if (!activeInHierarchy_) return;  // wakes when the object first becomes active
    Ref<Behaviour> alive(b);
    b->awoken_ = true;
    b->Awake();
    // Awake may have destroyed or disabled the behaviour, deactivated the object, or already made
    // the behaviour live through a nested call.
    if (alive && b->enabled_ && activeInHierarchy_ && !b->live_) {
        b->live_ = true;
        BehaviourRunner::Add(b);
        b->OnEnable();
    }
}

void GameObject::RemoveComponent(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (b) {
        Ref<Behaviour> alive(b);
        if (b->live_) {
            b->live_ = false;
            BehaviourRunner::Remove(b);
            b->OnDisable();
        }
        // A behaviour that never woke gets no OnDestroy.
        if (alive && b->awoken_) b->OnDestroy();
        if (!alive) return;
        Routines::StopAllOf(b);
    }
    // Searched for only after the hooks, which may have added or removed components and so shifted
    // positions.
    auto it = std::find_if(components_.begin(), components_.end(), [c](const auto& p) { return p.get() == c; });
    if (it != components_.end()) components_.erase(it);
}

void GameObject::SetTag(std::string_view tag) {
    if (!LayerMask::IsTagDefined(tag)) {
        Log::Error(fmt::format("Tag: {} is not defined.", tag));
        return;
    }
    tag_ = std::string(tag);
}

bool GameObject::CompareTag(std::string_view tag) const {
    // Equal tags return before the check against declared tags, so only a failed comparison can
    // log an error.
    if (tag_ == tag) return true;
    if (!LayerMask::IsTagDefined(tag)) Log::Error(fmt::format("Tag: {} is not defined.", tag));
    return false;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root counts as having an active parent. Under an inactive parent only activeSelf_ changes
    // and no hooks run.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroying_;
    // Children depend on this object only through activeInHierarchy_, so an unchanged value ends
    // the walk here. Switching off a parent leaves a child that was already off, and all below it,
    // untouched.
    if (now == activeInHierarchy_) return;
    Ref<GameObject> self(this);
    activeInHierarchy_ = now;
    // Index loops: hooks may add components or children while we walk them.
    for (std::size_t i = 0; i < components_.size() && self; ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i].get());
        if (!b) continue;
        Ref<Behaviour> alive(b);
        if (now) {
            // Awake runs the first time the object is active, even for a disabled behaviour;
            // OnEnable also needs enabled_.
            if (!b->awoken_) {
                b->awoken_ = true;
                b->Awake();
            }
            if (alive && b->enabled_ && activeInHierarchy_ && !b->live_) {
                b->live_ = true;
                BehaviourRunner::Add(b);
                b->OnEnable();
            }
        } else {
            if (b->live_) {
                b->live_ = false;
                BehaviourRunner::Remove(b);
                b->OnDisable();
            }
            if (alive) Routines::StopAllOf(b);  // routines end when their object becomes inactive
        }
    }
    if (!self) return;
    // Hooks may destroy or move children, which would upset a direct walk of children_. The Refs
    // fix the set to visit and drop those that die; each gets the current activeInHierarchy_, as a
    // hook may have flipped it.
    std::vector<Ref<GameObject>> kids;
    kids.reserve(children_.size());
    for (const auto& c : children_) kids.emplace_back(c.get());
    for (auto& k : kids)
        if (k && self) k->RefreshActive(activeInHierarchy_);
}

// Runs in passes with parents before children: mark, switch off, then OnDestroy, so OnDisable
// hooks come before the first OnDestroy. It frees nothing itself; the caller detaches and releases
// the object afterwards.
void GameObject::DestroySubtreeHooks() {
    // Mark the whole subtree first, so that hooks destroying parts of it do nothing twice.
    std::vector<GameObject*> order;
    order.push_back(this);
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i]->destroying_ = true;
        order[i]->destroyRequested_ = true;
        for (const auto& c : order[i]->children_) order.push_back(c.get());
    }
    std::vector<Ref<GameObject>> refs(order.begin(), order.end());
    for (auto& g : refs)
        if (g) g->RefreshActive(false);  // OnDisable, routines stop
    for (auto& g : refs) {
        if (!g) continue;
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(g->components_[i].get());
            if (!b || !b->awoken_) continue;
            b->awoken_ = false;  // OnDestroy once
            b->OnDestroy();
            if (!g) break;
        }
    }
}

// Hands ownership to the caller, who must keep the result for as long as the object is needed.
// scene_ is left as it was.
std::unique_ptr<GameObject> GameObject::Detach() {
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (parent_)
        list = &parent_->children_;
    else if (scene_)
        list = &scene_->roots_;
    std::unique_ptr<GameObject> self;
    if (list) {
        // From the back: unloading destroys the last object first.
        auto it = std::find_if(list->rbegin(), list->rend(), [this](const auto& p) { return p.get() == this; });
        if (it != list->rend()) {
            self = std::move(*it);
            // Converts the reverse iterator to a forward one on the same element: for index 1,
            // it.base() is index 2 and next(it).base() is index 1.
            list->erase(std::next(it).base());
        }
    }
    parent_ = nullptr;
    return self;
}

// A negative or too large index appends. Only ownership, parent and scene change here; cached
// matrices and the active state are left to the caller.
void GameObject::AttachTo(GameObject* parent, Scene* scene, std::unique_ptr<GameObject> self, int index) {
    auto& list = parent ? parent->children_ : scene->roots_;
    int n = static_cast<int>(list.size());
    if (index < 0 || index > n) index = n;
    list.insert(list.begin() + index, std::move(self));
    parent_ = parent;
    SetSceneRecursive(scene);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (const auto& c : children_) c->SetSceneRecursive(scene);
}

GameObject* GameObject::Find(std::string_view name) {
    for (Component* c : ComponentList::All()) {
        // Create gives each object its transform before other components, so the first matching
        // transform belongs to the earliest created object. Holes in the list cast to null and
        // drop out.
        auto* t = dynamic_cast<Transform*>(c);
        if (t && t->gameObject()->activeInHierarchy() && t->gameObject()->name() == name) return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (Component* c : ComponentList::All()) {
        auto* t = dynamic_cast<Transform*>(c);
        if (t && t->gameObject()->activeInHierarchy() && t->gameObject()->CompareTag(tag)) return t->gameObject();
    }
    return nullptr;
}

}  // namespace tf
