// Prefab: an object template from a _Game/Prefabs/*.prefab.json file. The file is one object
// description (name, tag, layer, active, position, rotation, scale, components, children, prefab
// instances); Instantiate(prefab) builds a new hierarchy from it each time.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/reflect/JsonDocument.h"

#include <memory>
#include <string>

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

private:
    std::shared_ptr<const JsonDocument> root_;
    std::string file_;
};

}  // namespace tf
