/*
 * Loads a scene additively, shows a smoothed progress while it arrives, and hands its SceneContent
 * to the loader. Load starts the engine operation and the LoadProgress coroutine. OnSceneLoaded,
 * called through the engine's sceneLoaded event, records the scene's handle and sets _isLoaded.
 * Once the shown progress is 1 and that flag is set, SceneReady finds and activates the content
 * and runs the finish callback. Unload starts a second coroutine that waits for the engine,
 * forgets the handle and reports the data's id.
 */
#include "MorvalenTools/loader/SceneData.h"

#include "MorvalenTools/core/CoroutineService.h"
#include "MorvalenTools/loader/LoaderManager.h"
#include "MorvalenTools/loader/SceneContent.h"
#include "engine/assets/BuildSettings.h"
#include "engine/assets/ContentCheck.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

#include <fmt/format.h>

#include <algorithm>

namespace MorvalenTools::LoaderManager {

namespace {
// A level whose build index is no scene of the build would leave the game on its loading screen: the
// check follows the index as the loader will, and names the scene the index gives when it disagrees.
void CheckSceneReference(tf::Asset& asset, std::vector<std::string>& problems) {
    // Assets of another type leave here with nothing reported.
    auto* data = dynamic_cast<SceneData*>(&asset);
    if (!data) return;
    const SceneReference& ref = data->GetSceneReference();
    auto build = tf::Resources::Load<tf::BuildSettings>("BuildSettings");
    const int count = build ? static_cast<int>(build->scenes.size()) : 0;
    if (count == 0) return;  // an empty or missing build list is a problem of its own
    if (ref.sceneBuildIndex < 0 || ref.sceneBuildIndex >= count) {
        problems.push_back(fmt::format("_sceneReference.sceneBuildIndex: {} is not a scene of the build "
                                       "(Resources/BuildSettings.json lists {})", ref.sceneBuildIndex, count));
        return;
    }
    const std::string file = tf::BuildSettings::SceneFileOf(build->scenes[static_cast<std::size_t>(ref.sceneBuildIndex)]);
    // An empty sceneName is accepted, since the index alone picks the scene; a filled one must
    // match. If index 1 gives the scene Level02, a sceneName of Level01 is reported.
    if (!ref.sceneName.empty() && ref.sceneName != tf::BuildSettings::SceneNameOf(file))
        problems.push_back(fmt::format("_sceneReference.sceneBuildIndex: {} is the scene {}, not {}", ref.sceneBuildIndex,
                                       file, ref.sceneName));
}
// The comma expression registers the rule while globals are initialised; the bool is only there to
// carry the call.
[[maybe_unused]] const bool kSceneRule = (tf::AddContentRule(&CheckSceneReference), true);
}  // namespace

TF_REGISTER_TYPE(SceneData, "SceneData", "MorvalenTools.LoaderManager.SceneData");

namespace {
constexpr float kSmoothTime = 0.1f;

// Handle 0 stands for "no scene". Looking the handle up each time, instead of keeping a pointer,
// gives null once the scene is no longer listed.
tf::Scene* SceneByHandle(int handle) {
    if (handle == 0) return nullptr;
    for (tf::Scene* scene : tf::SceneManager::AllScenes())
        if (scene->handle() == handle) return scene;
    return nullptr;
}

// The first active SceneContent on a root of the scene or below it, roots in order.
SceneContent* FindSceneContent(tf::Scene& scene) {
    for (tf::GameObject* root : scene.GetRootGameObjects()) {
        // An inactive root is skipped with everything below it, so a SceneContent there is not
        // found.
        if (!root->activeInHierarchy()) continue;
        if (auto* content = root->GetComponentInChildren<SceneContent>()) return content;
    }
    return nullptr;
}
}  // namespace

tf::Scene* SceneData::LoadedScene() const { return SceneByHandle(_loadedScene); }

bool SceneData::CanLoad(std::string* why) const { return _sceneReference.IsInBuild(why); }

// Two ramps that meet at 0.5. By time: 0.15 s of the 0.3 s minimum gives 0.5 * 0.5 = 0.25. By
// engine progress afterwards: 0.7 gives 0.5 + 0.5 * (0.2 / 0.4) = 0.75, and 0.9 already gives 1.
// Engine progress below 0.5 is raised to 0.5, so the second ramp never starts under the end of the
// first.
float SceneData::TargetProgress(float timer, float engineProgress) {
    if (timer < MIN_LOADING_DURATION) return MIN_LOADING_RATIO * (timer / MIN_LOADING_DURATION);
    return 0.5f + 0.5f * tf::Mathf::Clamp01((std::max(engineProgress, 0.5f) - 0.5f) / 0.4f);
}

void SceneData::Load(ProgressCallback onProgress, FinishLoadCallback onFinish, bool autoActive) {
    _onFinishLoadCallback = std::move(onFinish);
    _autoActive = autoActive;
    // Cleared before the request, or LoadProgress would take the flag of an earlier load for this
    // one.
    _isLoaded = false;
    _asyncOperation = _sceneReference.LoadSceneAsync();
    if (!_asyncOperation) return;  // refused by the engine (logged there): the load never finishes
    // The coroutine outlives this call by many frames, so it needs shared ownership of the data,
    // not a bare this.
    auto self = std::dynamic_pointer_cast<SceneData>(LoaderManager::SharedOf(this));
    if (!self) {
        tf::Log::Error("[LoaderManager] a scene load needs the loader's runtime copy of its data");
        return;
    }
    CoroutineService::Start(LoadProgress(std::move(self), std::move(onProgress)));
}

tf::Routine SceneData::LoadProgress(std::shared_ptr<SceneData> self, ProgressCallback onProgress) {
    float timer = 0, velocity = 0, smooth = 0;
    // The handler holds a weak pointer, so the event does not keep the data alive. The token is
    // given back in OnSceneLoaded, or in the destructor if no scene came.
    self->_sceneLoadedToken = tf::SceneManager::sceneLoaded.Add(
        [weak = std::weak_ptr<SceneData>(self)](tf::Scene& scene, tf::LoadSceneMode) {
            if (auto data = weak.lock()) data->OnSceneLoaded(scene);
        });
    // On the real clock: a slow frame (the one that builds the level) counts toward the minimum
    // duration in full instead of the third of a second the unscaled clock gives a frame.
    double last = tf::Time::realtimeSinceStartupAsDouble() - tf::Time::unscaledDeltaTime();
    // Runs on shown progress alone, so a scene that is ready early still waits for the bar to
    // fill; the wait on _isLoaded after the loop covers the opposite case.
    while (smooth < 1) {
        const float p = self->_asyncOperation ? self->_asyncOperation->progress() : 1.f;
        const float target = TargetProgress(timer, p);
        const double now = tf::Time::realtimeSinceStartupAsDouble();
        const auto dt = static_cast<float>(now - last);
        last = now;
        smooth = tf::Mathf::SmoothDamp(smooth, target, velocity, kSmoothTime, dt);
        // SmoothDamp only creeps toward its target, so the last hundredth is snapped to exactly 1,
        // which ends the loop and is still reported below.
        if (smooth > 0.99f) smooth = 1;
        if (onProgress) onProgress(smooth);
        timer += dt;
        co_await tf::Wait::NextFrame();
    }
    while (!self->_isLoaded) co_await tf::Wait::NextFrame();
    self->SceneReady();
}

SceneData::~SceneData() {
    if (_sceneLoadedToken) tf::SceneManager::sceneLoaded.Remove(_sceneLoadedToken);
}

// Unsubscribes first, so one load takes one scene. The handle stored here is what LoadedScene,
// SceneReady and Unload later go by.
void SceneData::OnSceneLoaded(tf::Scene& scene) {
    tf::SceneManager::sceneLoaded.Remove(_sceneLoadedToken);
    _sceneLoadedToken = 0;
    if (_shouldBeActiveScene) {
        tf::SceneManager::SetActiveScene(&scene);
        if (LoaderManager* manager = LoaderManager::Instance()) manager->SetActiveContentData(this);
    }
    _isLoaded = true;
    _loadedScene = scene.handle();
}

void SceneData::SceneReady() {
    tf::Scene* scene = LoadedScene();
    SceneContent* content = scene ? FindSceneContent(*scene) : nullptr;
    if (!content) {
        tf::Log::Errorf("[LoaderManager] The scene {} has no active SceneContent: its load cannot finish", Id());
        return;
    }
    // The content is named, linked to its data and activated before the manager, OnLevelCreated
    // and the finish callback get it, so each of them sees it fully set up.
    content->gameObject()->SetName(LoaderManager::WithoutCloneSuffix(content->gameObject()->name()));
    content->SetContentData(this);
    SetContent(content);
    content->SetActive(_autoActive);
    if (LoaderManager* manager = LoaderManager::Instance()) manager->SetActiveContent(content);
    OnLevelCreated(content);
    // Moved into a local first, so a callback that starts another load can store a new one without
    // replacing the one that is running.
    if (auto finish = std::move(_onFinishLoadCallback)) finish(this);
}

void SceneData::OnLevelCreated(Content*) {}

// Unloads the exact scene recorded by handle; without one it falls back to the build index.
void SceneData::Unload(FinishUnloadCallback onFinish) {
    tf::Scene* scene = LoadedScene();
    std::shared_ptr<tf::AsyncOperation> op =
        scene ? tf::SceneManager::UnloadSceneAsync(scene) : _sceneReference.UnloadSceneAsync();
    auto self = std::dynamic_pointer_cast<SceneData>(LoaderManager::SharedOf(this));
    CoroutineService::Start(WaitForUnload(std::move(self), std::move(op), std::move(onFinish)));
}

tf::Routine SceneData::WaitForUnload(std::shared_ptr<SceneData> self, std::shared_ptr<tf::AsyncOperation> op,
                                     FinishUnloadCallback onFinish) {
    // Copied before the wait because the callback takes an id, not the data. Without a shared self
    // the id is empty, and a null operation skips the wait, but the callback still runs.
    const std::string id = self ? self->Id() : std::string();
    while (op && !op->isDone()) co_await tf::Wait::NextFrame();
    if (self) self->_loadedScene = 0;
    if (onFinish) onFinish(id);
}

}  // namespace MorvalenTools::LoaderManager
