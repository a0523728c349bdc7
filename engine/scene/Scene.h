// Scene: a named set of root objects. SceneManager keeps the loaded scenes, the active one (where new
// objects go) and the persistent "DontDestroyOnLoad" scene.
#pragma once

#include "engine/core/Event.h"
#include "engine/object/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class Scene {
public:
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    int buildIndex() const { return buildIndex_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    bool IsValid() const { return handle_ != 0; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    std::string path_;
    int buildIndex_ = -1;
    int handle_ = 0;
    bool loaded_ = true;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

enum class LoadSceneMode { Single = 0, Additive = 1 };

// Progress of an asynchronous scene load or unload: progress climbs to 0.9 while the scene is read and
// built, then 1; completion comes on a later frame than the call.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    Event<AsyncOperation&> completed;

    void SetProgress(float p) { progress_ = p; }
    void Complete();

private:
    float progress_ = 0;
    bool done_ = false;
};

// Where scene content comes from (the assets module installs the file-backed source).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual int sceneCountInBuildSettings() const = 0;
    virtual std::string NameOfBuildIndex(int buildIndex) const = 0;
    virtual std::string PathOfBuildIndex(int buildIndex) const = 0;
    // Starts building the scene's objects into `scene`; calls done() when finished (a later frame).
    virtual void Load(int buildIndex, Scene& scene, AsyncOperation& op, std::function<void()> done) = 0;
};

// The loaded scenes, owned by the engine state.
struct SceneManagerState {
    struct PendingUnload {
        int handle;
        std::shared_ptr<AsyncOperation> op;
    };
    std::vector<std::unique_ptr<Scene>> scenes;  // load order
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    SceneSource* source = nullptr;
    std::vector<PendingUnload> unloads;
    int nextHandle = 0;
};

class SceneManager {
public:
    static void Bind(SceneManagerState* state) { state_ = state; }
    static bool bound() { return state_ != nullptr; }

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* CreateScene(std::string_view name, int buildIndex = -1);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByBuildIndex(int buildIndex);
    static Scene* GetSceneAt(int index);
    static int sceneCount();  // loaded scenes, the persistent one excluded
    static Scene* dontDestroyOnLoadScene();

    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    // Destroys the scene's objects now and forgets the scene.
    static void UnloadSceneImmediate(Scene* scene);
    static int sceneCountInBuildSettings();

    static void SetSource(SceneSource* source);
    static SceneSource* source();

    static Event<Scene&, LoadSceneMode> sceneLoaded;
    static Event<Scene&> sceneUnloaded;
    static Event<Scene*, Scene*> activeSceneChanged;

    // Every loaded scene in load order, the persistent one last.
    static std::vector<Scene*> AllScenes();

    // The loop's end-of-frame bookkeeping: pending unloads.
    static void ProcessPending();
    // Destroys every scene and its objects (engine shutdown).
    static void Reset();
    static GameObject* LastRoot(Scene& scene);

private:
    static inline SceneManagerState* state_ = nullptr;
    static SceneManagerState& S() { return *state_; }
};

// Moves a root object (or the root of the given object) into the persistent scene.
void DontDestroyOnLoad(Object* object);
// Moves a root object (and its children) into `scene`, to be unloaded with it; nothing for a child.
void MoveGameObjectToScene(GameObject* object, Scene* scene);

namespace detail {
// Components of live objects in creation order, for the Find… lookups.
const std::vector<Component*>& ComponentsInCreationOrder();
}  // namespace detail

// The first component of type T on an active object of a loaded scene: scenes in load order, then
// creation order within a scene. An object whose Destroy() is pending is still found until it ends.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* best = nullptr;
    int bestScene = 1 << 30;
    auto scenes = SceneManager::AllScenes();
    for (Component* c : detail::ComponentsInCreationOrder()) {
        if (!c) continue;
        auto* t = dynamic_cast<T*>(c);
        if (!t) continue;
        GameObject* g = c->gameObject();
        if (!g || (!includeInactive && !g->activeInHierarchy())) continue;
        int index = 0;
        while (index < static_cast<int>(scenes.size()) && scenes[static_cast<std::size_t>(index)] != g->scene()) ++index;
        if (index < bestScene) {
            best = t;
            bestScene = index;
            if (index == 0) break;
        }
    }
    return best;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Component* c : detail::ComponentsInCreationOrder()) {
        if (!c) continue;
        auto* t = dynamic_cast<T*>(c);
        if (!t) continue;
        GameObject* g = c->gameObject();
        if (!g || (!includeInactive && !g->activeInHierarchy())) continue;
        out.push_back(t);
    }
    return out;
}

}  // namespace tf
