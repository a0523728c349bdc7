/*
 * Passes an activation change to the base Content, then reports this object and its data to the
 * loader, if there is one, whichever way the change went.
 */
#include "MorvalenTools/loader/PrefabContent.h"

#include "MorvalenTools/loader/LoaderManager.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::LoaderManager {

TF_REGISTER_TYPE(PrefabContent, "PrefabContent", "MorvalenTools.LoaderManager.PrefabContent");

void PrefabContent::SetActive(bool value) {
    Content::SetActive(value);
    if (LoaderManager* manager = LoaderManager::Instance()) manager->SetActiveContent(this, GetContentData());
}

}  // namespace MorvalenTools::LoaderManager
