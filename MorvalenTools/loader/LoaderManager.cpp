/*
 * Turns load and unload requests into operations on runtime copies, all tracked in
 * `_loadedContents`. Load compares ids and either starts the request, answers with the copy
 * already there, or unloads that copy first; StartRequest then makes, lists and loads a new copy.
 * Unload takes a copy off the list only when its own unload reports back, and both reloading and
 * unloading everything continue from that callback.
 */
#include "MorvalenTools/loader/LoaderManager.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace MorvalenTools::LoaderManager {

TF_REGISTER_TYPE(LoaderManager, "LoaderManager", "MorvalenTools.LoaderManager.LoaderManager");

namespace {
constexpr std::string_view kClone = "(Clone)";
}

// Removes every occurrence, not just one at the end: "Level(Clone)(Clone)" becomes "Level".
std::string LoaderManager::WithoutCloneSuffix(std::string_view name) {
    std::string out(name);
    for (std::size_t at; (at = out.find(kClone)) != std::string::npos;) out.erase(at, kClone.size());
    return out;
}

// Matches by address, not by id, so the source asset of a loaded copy gives null.
std::shared_ptr<ContentData> LoaderManager::SharedOf(const ContentData* data) {
    LoaderManager* manager = Registered();
    if (!manager || !data) return nullptr;
    for (const auto& loaded : manager->_loadedContents)
        if (loaded.get() == data) return loaded;
    return nullptr;
}

tf::Transform* LoaderManager::PrefabsTransform() const {
    if (_useCustomPrefabsParent && _prefabsParent) return _prefabsParent->transform();
    return gameObject()->transform();
}

void LoaderManager::SLoad(ContentData* contentData, StartCallback onStartLoad, ContentData::ProgressCallback onProgressLoad,
                          ContentData::FinishLoadCallback onFinishLoad) {
    if (LoaderManager* manager = Instance())
        manager->Load(contentData, std::move(onStartLoad), std::move(onProgressLoad), std::move(onFinishLoad));
    else
        tf::Log::Error("[LoaderManager] There is no LoaderManager in the loaded scenes");
}

void LoaderManager::SUnload(ContentData* levelData, ContentData::FinishUnloadCallback onFinishUnload) {
    if (LoaderManager* manager = Instance())
        manager->Unload(levelData, std::move(onFinishUnload));
    else
        tf::Log::Error("[LoaderManager] There is no LoaderManager in the loaded scenes");
}

// Null data goes straight to StartRequest, which logs it. For the other modes the id decides, and
// the first loaded copy with that id is the one reused or unloaded.
void LoaderManager::Load(ContentData* contentData, StartCallback onStartLoad, ContentData::ProgressCallback onProgressLoad,
                         ContentData::FinishLoadCallback onFinishLoad) {
    LoadingContentInfos request{contentData, std::move(onStartLoad), std::move(onProgressLoad), std::move(onFinishLoad)};
    if (!contentData || contentData->UnloadMode() == ContentData::LoadingMode::AllowMultipleInstance) {
        StartRequest(std::move(request));
        return;
    }
    const std::string id = contentData->Id();
    auto found = std::find_if(_loadedContents.begin(), _loadedContents.end(),
                              [&](const std::shared_ptr<ContentData>& c) { return c->Id() == id; });
    if (found == _loadedContents.end()) {
        StartRequest(std::move(request));
    } else if (contentData->UnloadMode() == ContentData::LoadingMode::IgnoreIfAlreadyLoaded) {
        // Nothing is loaded here, so the start and progress callbacks stay silent.
        if (request.FinishLoadEvent) request.FinishLoadEvent(found->get());
    } else {
        // The new load waits for the unload callback. The request holds a plain pointer to the
        // asset, which must stay alive until then; the weak `self` drops the request if the
        // manager is gone.
        tf::Ref<LoaderManager> self(this);
        Unload(found->get(), [self, request = std::move(request)](const std::string&) mutable {
            if (LoaderManager* manager = self.get()) manager->StartRequest(std::move(request));
        });
    }
}

// The start callback runs before the checks, so a refused request has raised it but never raises
// the finish callback.
void LoaderManager::StartRequest(LoadingContentInfos request) {
    if (request.StartLoadEvent) request.StartLoadEvent();
    if (!request.contentData) {
        tf::Log::Error("Content data is null");
        return;
    }
    std::string why;
    if (!request.contentData->CanLoad(&why)) {
        tf::Log::Errorf("[LoaderManager] {} cannot be loaded: {}", request.contentData->Id(), why);
        return;
    }
    auto copy = std::dynamic_pointer_cast<ContentData>(tf::InstantiateAsset(*request.contentData));
    if (!copy) {
        tf::Log::Errorf("[LoaderManager] {} could not be copied", request.contentData->Id());
        return;
    }
    // Without a custom id the name is the id, so it must equal the asset's for Load to find this
    // copy again.
    copy->SetName(WithoutCloneSuffix(copy->name()));
    // Listed before loading begins, so SharedOf and the id check already find a copy that is still
    // loading.
    _loadedContents.push_back(copy);
    copy->Load(std::move(request.ProgressLoadEvent), std::move(request.FinishLoadEvent),
               request.contentData->AutoActiveWhenLoaded());
}

// Data that is not in the list is refused with an error, and onFinishUnload is not called.
void LoaderManager::Unload(ContentData* levelData, ContentData::FinishUnloadCallback onFinishUnload) {
    std::shared_ptr<ContentData> held = SharedOf(levelData);
    if (!held) {
        tf::Log::Error("[LoaderManager] Only a loaded content can be unloaded");
        return;
    }
    tf::Ref<LoaderManager> self(this);
    // Capturing `held` keeps the copy alive through its own unload, even after the list lets go of
    // it. The entry is erased before onFinishUnload runs, so a reload or UnloadNext started there
    // no longer sees it.
    held->Unload([self, held, onFinishUnload = std::move(onFinishUnload)](const std::string& id) {
        if (LoaderManager* manager = self.get()) {
            auto& list = manager->_loadedContents;
            list.erase(std::remove(list.begin(), list.end(), held), list.end());
        }
        if (onFinishUnload) onFinishUnload(id);
    });
}

void LoaderManager::UnloadAllLevels(std::function<void()> onFinishUnload) {
    if (_loadedContents.empty()) {
        if (onFinishUnload) onFinishUnload();
        return;
    }
    UnloadNext(std::move(onFinishUnload));
}

// Each step unloads the front entry and calls itself from the callback: with A and B loaded, A
// goes, then B, then the empty list ends the chain and calls onFinishUnload. This relies on Unload
// erasing the entry first; otherwise the same front would come up again.
void LoaderManager::UnloadNext(std::function<void()> onFinishUnload) {
    if (_loadedContents.empty()) {
        if (onFinishUnload) onFinishUnload();
        return;
    }
    tf::Ref<LoaderManager> self(this);
    Unload(_loadedContents.front().get(), [self, onFinishUnload = std::move(onFinishUnload)](const std::string&) mutable {
        if (LoaderManager* manager = self.get()) manager->UnloadNext(std::move(onFinishUnload));
    });
}

}  // namespace MorvalenTools::LoaderManager
