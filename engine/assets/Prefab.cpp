#include "engine/assets/Prefab.h"

#include "engine/assets/AssetDatabase.h"

namespace tf {
namespace {

void Preload(JsonNode node, int depth) {
    if (node.IsString()) {
        const std::string_view s = node.AsString();
        // Asset paths name a folder ("Art/UI/star"); keys, names and texts rarely hold a slash.
        if (s.find('/') == std::string_view::npos || s.size() > 256 || AssetDatabase::FileOf(s).empty()) return;
        std::string ignored;
        auto asset = AssetDatabase::TryLoad(s, &ignored);
        if (auto* nested = dynamic_cast<Prefab*>(asset.get()); nested && depth > 0) PreloadReferences(*nested, depth - 1);
        return;
    }
    if (node.IsArray() || node.IsObject())
        for (std::size_t i = 0; i < node.size(); ++i) Preload(node[i], depth);
}

}  // namespace

void PreloadReferences(const Prefab& prefab, int depth) { Preload(prefab.root(), depth); }

}  // namespace tf
