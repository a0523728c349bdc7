/*
 * Keeps the list of scenes and carries each one from creation through loading to unloading. A
 * loading scene enters the list at once but counts as loaded only when the source's callback runs;
 * a deferred unload waits in a queue until `ProcessPending`. Both unload routes end in
 * `UnloadSceneImmediate`, which destroys the roots, drops the scene and picks a new active one.
 * The functions work on the state given to `Bind`, which must be set first; only `GetActiveScene`
 * and `Reset` tolerate its absence.
 */
#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace tf {

Event<Scene&, LoadSceneMode> SceneManager::sceneLoaded;
Event<Scene&> SceneManager::sceneUnloaded;
Event<Scene*, Scene*> SceneManager::activeSceneChanged;

namespace {
std::unique_ptr<Scene> NewScene() { return std::unique_ptr<Scene>(new Scene()); }

void DestroyRoots(Scene& scene) {
    // From the last root to the first: hooks may create or destroy other roots meanwhile.
    while (scene.rootCount() > 0) DestroyImmediate(SceneManager::LastRoot(scene));
}
}  // namespace

// The scene must have at least one root; `DestroyRoots` checks the count before each call.
GameObject* SceneManager::LastRoot(Scene& scene) { return scene.roots_.back().get(); }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

// Both fields are set before the event, so a handler that reads the operation sees it finished.
void AsyncOperation::Complete() {
    progress_ = 1;
    done_ = true;
    completed.Invoke(*this);
}

Scene* SceneManager::CreateScene(std::string_view name, int buildIndex) {
    auto& s = S();
    auto scene = NewScene();
    scene->name_ = std::string(name);
    scene->buildIndex_ = buildIndex;
    // Pre-increment makes the first handle 1, leaving 0 for `IsValid` to reject. The persistent
    // scene draws on the same counter, so handles don't collide.
    scene->handle_ = ++s.nextHandle;
    Scene* raw = scene.get();
    s.scenes.push_back(std::move(scene));
    // The first scene becomes active without raising `activeSceneChanged`.
    if (!s.active) s.active = raw;
    return raw;
}

Scene* SceneManager::GetActiveScene() {
    if (!state_) return nullptr;  // no engine is running
    auto& s = S();
    // With nothing active, falls back to the oldest scene in the list, or creates one, so a bound
    // manager doesn't return null here.
    if (!s.active) {
        if (!s.scenes.empty())
            s.active = s.scenes.front().get();
        else
            CreateScene("Untitled");
    }
    return s.active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    auto& s = S();
    if (!scene || !scene->loaded_ || scene == s.persistent.get()) return false;
    Scene* previous = s.active;
    s.active = scene;
    // Selecting the scene that is already active still returns true but raises no event.
    if (previous != scene) activeSceneChanged.Invoke(previous, scene);
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& sc : S().scenes)
        if (sc->name_ == name) return sc.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    // Scenes made without a build index carry -1, so the sign test keeps a search for -1 from
    // matching them.
    for (auto& sc : S().scenes)
        if (sc->buildIndex_ == buildIndex && buildIndex >= 0) return sc.get();
    return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) {
    auto& v = S().scenes;
    return index >= 0 && index < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(index)].get() : nullptr;
}

int SceneManager::sceneCount() { return static_cast<int>(S().scenes.size()); }

Scene* SceneManager::dontDestroyOnLoadScene() {
    auto& s = S();
    if (!s.persistent) {
        s.persistent = NewScene();
        s.persistent->name_ = "DontDestroyOnLoad";
        s.persistent->handle_ = ++s.nextHandle;
    }
    return s.persistent.get();
}

std::vector<Scene*> SceneManager::AllScenes() {
    std::vector<Scene*> out;
    for (auto& sc : S().scenes) out.push_back(sc.get());
    if (S().persistent) out.push_back(S().persistent.get());
    return out;
}

void SceneManager::SetSource(SceneSource* source) { S().source = source; }
SceneSource* SceneManager::source() { return S().source; }

int SceneManager::sceneCountInBuildSettings() {
    return S().source ? S().source->sceneCountInBuildSettings() : 0;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto& s = S();
    if (!s.source || buildIndex < 0 || buildIndex >= s.source->sceneCountInBuildSettings()) {
        Log::Error(fmt::format("Scene with build index: {} couldn't be loaded because it has not been added to the "
                               "build settings",
                               buildIndex));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    Scene* scene = CreateScene(s.source->NameOfBuildIndex(buildIndex), buildIndex);
    scene->path_ = s.source->PathOfBuildIndex(buildIndex);
    scene->loaded_ = false;
    // The callback keeps the handle rather than the pointer, because the scene may be unloaded
    // before loading finishes; it then finds no match and returns.
    int handle = scene->handle_;
    s.source->Load(buildIndex, *scene, *op, [handle, mode, op] {
        auto& st = S();
        Scene* loaded = nullptr;
        for (auto& sc : st.scenes)
            if (sc->handle_ == handle) loaded = sc.get();
        if (!loaded) return;
        // Set before the others are unloaded, so that this scene can be chosen as their
        // replacement. With A active, B loaded and C arriving in Single mode, unloading A
        // activates B, unloading B activates C, and `SetActiveScene` then has nothing left to
        // announce.
        loaded->loaded_ = true;
        if (mode == LoadSceneMode::Single) {
            // Single mode replaces every other scene but the persistent one.
            std::vector<Scene*> others;
            for (auto& sc : st.scenes)
                if (sc.get() != loaded) others.push_back(sc.get());
            // Works from a copied list, since each unload erases from `st.scenes`.
            for (Scene* o : others) UnloadSceneImmediate(o);
            SetActiveScene(loaded);
        }
        sceneLoaded.Invoke(*loaded, mode);
        op->Complete();
    });
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    return UnloadSceneAsync(GetSceneByBuildIndex(buildIndex));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    auto& s = S();
    if (!scene || scene == s.persistent.get()) {
        Log::Error("Scene to unload is invalid");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->SetProgress(0);
    // Queued by handle, so an entry whose scene has gone by the time it is processed is harmless.
    s.unloads.push_back({scene->handle_, op});
    return op;
}

void SceneManager::UnloadSceneImmediate(Scene* scene) {
    auto& s = S();
    if (!scene || scene == s.persistent.get()) return;
    DestroyRoots(*scene);
    // Searched for only after the roots are destroyed, as their hooks may change the list and
    // invalidate an earlier iterator.
    auto it = std::find_if(s.scenes.begin(), s.scenes.end(), [scene](const auto& p) { return p.get() == scene; });
    if (it == s.scenes.end()) return;
    // Holding the scene here keeps it alive for both events below, though it is already out of the
    // list.
    std::unique_ptr<Scene> owned = std::move(*it);
    s.scenes.erase(it);
    owned->loaded_ = false;
    if (s.active == scene) {
        // Stays null if no loaded scene remains; handlers then receive null as the new scene.
        s.active = nullptr;
        for (auto& sc : s.scenes)
            if (sc->loaded_) {
                s.active = sc.get();
                break;
            }
        activeSceneChanged.Invoke(scene, s.active);
    }
    sceneUnloaded.Invoke(*owned);
}

void SceneManager::ProcessPending() {
    auto& s = S();
    if (s.unloads.empty()) return;
    std::vector<SceneManagerState::PendingUnload> work;
    // Swapping the queue out lets handlers request further unloads during the loop; those wait for
    // the next call.
    work.swap(s.unloads);
    for (auto& u : work) {
        Scene* scene = nullptr;
        for (auto& sc : s.scenes)
            if (sc->handle_ == u.handle) scene = sc.get();
        if (scene) UnloadSceneImmediate(scene);
        // Completes even when the scene was not found, so two requests for one scene both finish.
        u.op->Complete();
    }
}

void SceneManager::Reset() {
    if (!state_) return;
    auto& s = S();
    // Pending operations are dropped without being completed.
    s.unloads.clear();
    while (!s.scenes.empty()) {
        Scene* last = s.scenes.back().get();
        // The scene stays in the list while its objects' hooks run, and the loop rereads the list,
        // so scenes those hooks add are destroyed too. Neither `sceneUnloaded` nor
        // `activeSceneChanged` is raised.
        DestroyRoots(*last);
        s.scenes.pop_back();
    }
    if (s.persistent) DestroyRoots(*s.persistent);
    s.persistent.reset();
    s.active = nullptr;
    s.source = nullptr;
    // The events are static and would otherwise carry their subscribers over to the next bound
    // state.
    sceneLoaded.Clear();
    sceneUnloaded.Clear();
    activeSceneChanged.Clear();
}

// A component stands for its game object, and a child for its topmost ancestor, so the whole
// hierarchy moves together.
void DontDestroyOnLoad(Object* object) {
    GameObject* g = dynamic_cast<GameObject*>(object);
    if (!g)
        if (auto* c = dynamic_cast<Component*>(object)) g = c->gameObject();
    if (!g) return;
    while (g->parent()) g = g->parent();
    Scene* persistent = SceneManager::dontDestroyOnLoadScene();
    if (g->scene() == persistent) return;
    // `Detach` hands over ownership, which `AttachTo` passes to the new scene; the object itself
    // stays at the same address.
    auto self = g->Detach();
    if (self) g->AttachTo(nullptr, persistent, std::move(self));
}

void MoveGameObjectToScene(GameObject* object, Scene* scene) {
    if (!object || !scene || object->parent() || object->scene() == scene) return;
    auto self = object->Detach();
    if (self) object->AttachTo(nullptr, scene, std::move(self));
}

}  // namespace tf
