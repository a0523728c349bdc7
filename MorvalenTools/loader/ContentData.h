// ContentData: a settings asset describing one loadable piece of content — a scene (SceneData) or an
// object template (PrefabData). The LoaderManager loads a runtime copy of it, so runtime fields never
// touch the asset; once loaded, GetContent() is the content's live root component.
//   LoaderManager::SLoad(levelData, nullptr, [](float p) { bar->SetFillAmount(p); }, [](ContentData* d) { ... });
// Id() is the custom id when `_useCustomID` is set, otherwise the asset's name.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"

#include <functional>
#include <string>

namespace MorvalenTools::LoaderManager {

class Content;

class ContentData : public tf::Asset {
public:
    // What a load does when content with the same id is already loaded.
    enum class LoadingMode { AlwaysUnloadBefore = 0, IgnoreIfAlreadyLoaded = 1, AllowMultipleInstance = 2 };

    using ProgressCallback = std::function<void(float)>;
    using FinishLoadCallback = std::function<void(ContentData*)>;
    using FinishUnloadCallback = std::function<void(const std::string&)>;

    bool _useCustomID = false;
    std::string _id;
    LoadingMode _unloadMode = LoadingMode::AlwaysUnloadBefore;
    bool _autoActiveWhenLoaded = true;

    template <class V> void Fields(V& v) {
        v("_useCustomID", _useCustomID); v("_id", _id); v("_unloadMode", _unloadMode);
        v("_autoActiveWhenLoaded", _autoActiveWhenLoaded);
    }
    TF_VISIT_FIELDS

    std::string Id() const { return _useCustomID ? _id : name(); }
    LoadingMode UnloadMode() const { return _unloadMode; }
    bool AutoActiveWhenLoaded() const { return _autoActiveWhenLoaded; }
    // The live root of this content once loaded; empty before and after.
    Content* GetContent() const { return _content.get(); }

    // Whether a load can complete at all (a scene of the build, a template that exists); `why` says
    // what is wrong. The loader refuses content that cannot, rather than waiting on it forever.
    virtual bool CanLoad(std::string* why) const;
    // Whether its files are still on their way (a browser fetches later levels after the start): the
    // caller waits, then loads it.
    virtual bool Arriving() const { return false; }
    virtual void Load(ProgressCallback onProgressLoadCallback, FinishLoadCallback onFinishLoadCallback, bool autoActive) = 0;
    virtual void Unload(FinishUnloadCallback onFinishUnloadCallback) = 0;

    void LoadContent(ProgressCallback onProgress, FinishLoadCallback onFinish, bool autoActive) {
        Load(std::move(onProgress), std::move(onFinish), autoActive);
    }
    void UnloadContent(FinishUnloadCallback onFinish) { Unload(std::move(onFinish)); }

protected:
    void SetContent(Content* content);

private:
    tf::Ref<Content> _content;
};

}  // namespace MorvalenTools::LoaderManager
