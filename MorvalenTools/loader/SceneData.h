// SceneData: a level (or any scene) loaded additively by its build index. A load reports a smoothed
// progress that rises to at most 0.5 during the first MIN_LOADING_DURATION seconds whatever the real
// progress, follows the engine's progress for the second half, and reaches exactly 1 before the finish
// callback, which receives this data once the scene's SceneContent has been found and activated.
//   {"$type": "SceneData", "_sceneReference": {"sceneBuildIndex": 1, "sceneName": "Level01", ...}}
#pragma once

#include "MorvalenTools/loader/ContentData.h"
#include "MorvalenTools/loader/SceneReference.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Scene.h"

#include <memory>

namespace MorvalenTools::LoaderManager {

class SceneData : public ContentData {
public:
    static constexpr float MIN_LOADING_DURATION = 0.3f;
    static constexpr float MIN_LOADING_RATIO = 0.5f;

    bool _shouldBeActiveScene = false;
    SceneReference _sceneReference;

    template <class V> void Fields(V& v) {
        ContentData::Fields(v);
        v("_shouldBeActiveScene", _shouldBeActiveScene);
        v("_sceneReference", _sceneReference);
    }
    TF_VISIT_FIELDS

    ~SceneData() override;

    const SceneReference& GetSceneReference() const { return _sceneReference; }
    bool IsLoaded() const { return _isLoaded; }
    tf::Scene* LoadedScene() const;

    bool CanLoad(std::string* why) const override;
    bool Arriving() const override { return _sceneReference.Arriving(); }
    void Load(ProgressCallback onProgressLoadCallback, FinishLoadCallback onFinishLoadCallback, bool autoActive) override;
    void Unload(FinishUnloadCallback onFinishUnloadCallback) override;
    virtual void OnLevelCreated(Content* level);

    // The progress shown for a load `timer` seconds old whose engine progress is `engineProgress`,
    // before smoothing.
    static float TargetProgress(float timer, float engineProgress);

private:
    static tf::Routine LoadProgress(std::shared_ptr<SceneData> self, ProgressCallback onProgress);
    static tf::Routine WaitForUnload(std::shared_ptr<SceneData> self, std::shared_ptr<tf::AsyncOperation> op,
                                     FinishUnloadCallback onFinish);
    void OnSceneLoaded(tf::Scene& scene);
    void SceneReady();

    std::shared_ptr<tf::AsyncOperation> _asyncOperation;
    FinishLoadCallback _onFinishLoadCallback;
    bool _autoActive = true;
    bool _isLoaded = false;
    int _loadedScene = 0;  // the loaded scene's handle
    tf::EventToken _sceneLoadedToken = 0;
};

}  // namespace MorvalenTools::LoaderManager
