/*
 * Builds the content from an object template within the Load call itself, without a coroutine, and
 * links the new object and this data to each other. Unload switches that object off, destroys it
 * and reports the id.
 */
#include "MorvalenTools/loader/PrefabData.h"

#include "MorvalenTools/loader/LoaderManager.h"
#include "MorvalenTools/loader/PrefabContent.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::LoaderManager {

TF_REGISTER_TYPE(PrefabData, "PrefabData", "MorvalenTools.LoaderManager.PrefabData");

bool PrefabData::CanLoad(std::string* why) const {
    if (_prefabRef) return true;
    if (why) *why = "the template " + _prefabRef.path() + " is missing";
    return false;
}

void PrefabData::Load(ProgressCallback, FinishLoadCallback onFinish, bool autoActive) {
    LoaderManager* manager = LoaderManager::Instance();
    tf::GameObject* root = tf::Instantiate(_prefabRef, manager ? manager->PrefabsTransform() : nullptr);
    auto* content = root ? root->GetComponent<PrefabContent>() : nullptr;
    // Without the component the load ends here with an error, and onFinish is not called.
    if (!content) {
        tf::Log::Errorf("[LoaderManager] The template of {} has no PrefabContent on its root", Id());
        return;
    }
    root->SetName(LoaderManager::WithoutCloneSuffix(root->name()));
    // Both links are set before onFinish and SetActive, because activation hands the content's
    // data on to the loader.
    content->SetContentData(this);
    SetContent(content);
    if (onFinish) onFinish(this);
    if (autoActive) content->SetActive(true);
}

void PrefabData::Unload(FinishUnloadCallback onFinish) {
    if (Content* content = GetContent()) {
        content->gameObject()->SetActive(false);
        tf::Destroy(content->gameObject());
    }
    // Runs even when there was no content to destroy.
    if (onFinish) onFinish(Id());
}

}  // namespace MorvalenTools::LoaderManager
