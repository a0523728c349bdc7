// TagsAndLayers: the content's tag list and the names of the 32 layers
// (_Game/Resources/TagsAndLayers.json), and the one reader of that file: at boot, and whenever the
// content folder changes, it reads the file through the field list below and installs the table in
// LayerMask. Bad entries are content problems; what is sound still counts, the rest keeps the defaults.
#pragma once

#include "engine/assets/Asset.h"

#include <string>
#include <vector>

namespace tf {

class TagsAndLayers final : public Asset {
public:
    static constexpr const char* kFile = "Resources/TagsAndLayers.json";

    TagsAndLayers();

    std::vector<std::string> tags;
    std::vector<std::string> layers;  // index = layer number, "" = unnamed

    template <class V> void Fields(V& v) {
        v("tags", tags);
        v("layers", layers);
    }
    TF_VISIT_FIELDS

    // At most 32 layers, each name once; tags unique and not empty, "Untagged" first.
    void Validate(std::vector<std::string>& problems);

    // Reads the content folder's file (defaults without one) and installs it in LayerMask.
    static void InstallFromContent();
};

}  // namespace tf
