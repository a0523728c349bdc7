// LoaderManager: loads and unloads contents (level scenes, object templates) on request, keeps the list
// of what is loaded in load order, and tells which content is active. A singleton that survives scene
// loads and is never created on demand: it sits in the start scene.
//   LoaderManager::SLoad(level, nullptr, onProgress, [](ContentData* loaded) { ... });
//   LoaderManager::SUnload(loaded, [](const std::string& id) { ... });
//   auto* root = dynamic_cast<BasicSceneLevel*>(LoaderManager::Instance()->ActiveContent());
// A load runs on a runtime copy of the asset (named like it, so its Id is the asset's); the callbacks
// get that copy. What happens when the same id is already loaded is the asset's UnloadMode.
#pragma once

#include "MorvalenTools/core/Singleton.h"
#include "MorvalenTools/loader/Content.h"
#include "MorvalenTools/loader/ContentData.h"
#include "engine/object/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace MorvalenTools::LoaderManager {

class LoaderManager : public Core::DesignPatterns::Singleton<LoaderManager> {
public:
    static constexpr Core::DesignPatterns::SingletonAttribute Policies{
        Core::DesignPatterns::DontDestroyOnLoadMode::Enable, Core::DesignPatterns::MultipleInstanceMode::Ignore,
        Core::DesignPatterns::AutoCreateMode::Disable, Core::DesignPatterns::DestroyMode::GameObject};

    using StartCallback = std::function<void()>;

    // One load request.
    struct LoadingContentInfos {
        ContentData* contentData = nullptr;  // the asset asked for
        StartCallback StartLoadEvent;
        ContentData::ProgressCallback ProgressLoadEvent;
        ContentData::FinishLoadCallback FinishLoadEvent;
    };

    bool _useCustomPrefabsParent = false;
    tf::Ref<tf::GameObject> _prefabsParent;

    template <class V> void Fields(V& v) {
        v("_useCustomPrefabsParent", _useCustomPrefabsParent); v("_prefabsParent", _prefabsParent);
    }
    TF_VISIT_FIELDS

    // Every callback may be empty. onFinishLoad gets the runtime copy that was loaded (or the one
    // already loaded, with IgnoreIfAlreadyLoaded).
    void Load(ContentData* contentData, StartCallback onStartLoad, ContentData::ProgressCallback onProgressLoad,
              ContentData::FinishLoadCallback onFinishLoad);
    // `levelData` is a runtime copy from the loaded list; onFinishUnload gets its id.
    void Unload(ContentData* levelData, ContentData::FinishUnloadCallback onFinishUnload);
    // Unloads every loaded content, one after the other in load order.
    void UnloadAllLevels(std::function<void()> onFinishUnload);

    static void SLoad(ContentData* contentData, StartCallback onStartLoad, ContentData::ProgressCallback onProgressLoad,
                      ContentData::FinishLoadCallback onFinishLoad);
    static void SUnload(ContentData* levelData, ContentData::FinishUnloadCallback onFinishUnload);

    const std::vector<std::shared_ptr<ContentData>>& GetAllLoadedLevelData() const { return _loadedContents; }
    // The content last made active, and its data; they outlive an unload until another is activated
    // (the data empties once its runtime copy is gone).
    Content* ActiveContent() const { return _activeContent.get(); }
    ContentData* ActiveContentData() const { return _activeContentData.get(); }
    void SetActiveContent(Content* content) { _activeContent = content; }
    void SetActiveContent(Content* content, ContentData* data) {
        _activeContent = content;
        _activeContentData = data;
    }
    void SetActiveContentData(ContentData* data) { _activeContentData = data; }
    tf::Transform* PrefabsTransform() const;

    // The loader's own reference to a runtime copy it holds (null for anything else).
    static std::shared_ptr<ContentData> SharedOf(const ContentData* data);
    static std::string WithoutCloneSuffix(std::string_view name);

private:
    void StartRequest(LoadingContentInfos request);
    void UnloadNext(std::function<void()> onFinishUnload);

    std::vector<std::shared_ptr<ContentData>> _loadedContents;
    tf::Ref<Content> _activeContent;
    tf::Ref<ContentData> _activeContentData;
};

}  // namespace MorvalenTools::LoaderManager
