// Prefab: an object template from a _Game/Prefabs/*.prefab.json file. The file is one object
// description (name, tag, layer, active, position, rotation, scale, components, children, prefab
// instances); Instantiate(prefab) builds a new hierarchy from it each time.
// A prefab read from a model file (glTF) also owns the meshes, materials and clips its description
// refers to, as sub-assets named "<prefab path>#<name>" ("Art/Characters/Player#Body").
#pragma once

#include "engine/assets/Asset.h"
#include "engine/reflect/JsonDocument.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tf {

class Prefab final : public Asset {
public:
    // The root object's description.
    JsonNode root() const { return root_ ? root_->root() : JsonNode(); }
    // The file, relative to the content root ("Prefabs/Enemy.prefab.json"), for messages.
    const std::string& file() const { return file_; }

    void SetDescription(std::shared_ptr<const JsonDocument> root, std::string file) {
        root_ = std::move(root);
        file_ = std::move(file);
    }

    void AddSubAsset(std::string name, std::shared_ptr<Asset> asset) { subAssets_.emplace_back(std::move(name), std::move(asset)); }
    std::shared_ptr<Asset> FindSubAsset(std::string_view name) const {
        for (const auto& [n, a] : subAssets_)
            if (n == name) return a;
        return nullptr;
    }
    const std::vector<std::pair<std::string, std::shared_ptr<Asset>>>& subAssets() const { return subAssets_; }

private:
    std::vector<std::pair<std::string, std::shared_ptr<Asset>>> subAssets_;
    std::shared_ptr<const JsonDocument> root_;
    std::string file_;
};

// Loads now every asset the prefab's description names (pictures, other prefabs and what they name,
// `depth` prefabs deep), so its first Instantiate reads no file: a level warms what it will show while
// its loading screen is up. Strings that name no content file are passed over.
void PreloadReferences(const Prefab& prefab, int depth = 3);

}  // namespace tf
