// TagsAndLayers: the content's tag list and the names of the 32 layers
// (_Game/Resources/TagsAndLayers.json). LayerMask reads the same file at run time; this class lets the
// content check and the tools read it like any other settings asset.
#pragma once

#include "engine/assets/Asset.h"

#include <string>
#include <vector>

namespace tf {

class TagsAndLayers final : public Asset {
public:
    std::vector<std::string> tags;
    std::vector<std::string> layers;

    template <class V> void Fields(V& v) {
        v("tags", tags);
        v("layers", layers);
    }
    TF_VISIT_FIELDS
};

}  // namespace tf
