/*
 * Ties a content's root component to its data and switches its object on or off.
 */
#include "MorvalenTools/loader/Content.h"

#include "MorvalenTools/loader/ContentData.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::LoaderManager {

TF_REGISTER_TYPE(Content, "Content", "MorvalenTools.LoaderManager.Content");

ContentData* Content::GetContentData() const { return _contentData.get(); }

void Content::SetContentData(ContentData* data) { _contentData = data; }

void Content::SetActive(bool value) {
    gameObject()->SetActive(value);
    // Records only calls made through here; switching the object directly leaves it unchanged.
    _isActivated = value;
}

}  // namespace MorvalenTools::LoaderManager
