/*
 * Holds the defaults for concrete contents: loadable unless CanLoad is overridden, with `why` left
 * untouched, and the live root stored by SetContent.
 */
#include "MorvalenTools/loader/ContentData.h"

#include "MorvalenTools/loader/Content.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::LoaderManager {

TF_REGISTER_TYPE(ContentData, "ContentData", "MorvalenTools.LoaderManager.ContentData");

bool ContentData::CanLoad(std::string*) const { return true; }

void ContentData::SetContent(Content* content) { _content = content; }

}  // namespace MorvalenTools::LoaderManager
