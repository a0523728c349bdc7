// TagsAndLayers: the content's tag list, the names of the 32 layers and which layers meet in physics
// (_Game/Resources/TagsAndLayers.json), and the one reader of that file: at boot, and whenever the
// content folder changes, it reads the file through the field list below and installs the table in
// LayerMask. Bad entries are content problems; what is sound still counts, the rest keeps the defaults.
#pragma once

#include "engine/assets/Asset.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tf {

class TagsAndLayers final : public Asset {
public:
    static constexpr const char* kFile = "Resources/TagsAndLayers.json";

    TagsAndLayers();

    std::vector<std::string> tags;
    std::vector<std::string> layers;  // index = layer number, "" = unnamed
    // A listed layer meets only the layers it names (both sides of a pair must allow it).
    struct LayerCollision {
        std::string layer;
        std::vector<std::string> collidesWith;
        template <class V> void Fields(V& v) { v("layer", layer); v("collidesWith", collidesWith); }
    };
    std::vector<LayerCollision> layerCollisions;

    template <class V> void Fields(V& v) {
        v("tags", tags);
        v("layers", layers);
        v("layerCollisions", layerCollisions);
    }
    TF_VISIT_FIELDS

    // At most 32 layers, each name once; tags unique and not empty, "Untagged" first; collisions name
    // layers that exist.
    void Validate(std::vector<std::string>& problems);
    // Bit b of entry a: layer a may meet layer b (after Validate).
    std::array<std::uint32_t, 32> CollisionMasks() const;

    // Reads the content folder's file (defaults without one) and installs it in LayerMask.
    static void InstallFromContent();
};

}  // namespace tf
