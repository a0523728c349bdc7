#include "engine/core/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <sstream>

namespace tf {
namespace {

struct TagsAndLayers {
    std::array<std::string, LayerMask::kLayerCount> layers;
    std::vector<std::string> tags;
};

TagsAndLayers Defaults() {
    TagsAndLayers d;
    d.layers[0] = "Default";
    d.layers[2] = "Ignore Raycast";
    d.layers[5] = "UI";
    d.layers[8] = "AnimationRig";
    d.tags = {"Untagged", "MainCamera", "Player", "HitBox", "Enemy"};
    return d;
}

// Reads the file over the defaults; a bad entry is reported and skipped, the rest still counts.
TagsAndLayers Load(const std::string& path) {
    TagsAndLayers d = Defaults();
    std::ifstream in(path, std::ios::binary);
    if (!in) return d;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Errorf("[Physics] {} is not a JSON object; using the default tags and layers", path);
        return d;
    }
    if (auto it = j.find("layers"); it != j.end()) {
        if (!it->is_array()) {
            Log::Errorf("[Physics] {}: \"layers\" must be an array of {} names", path, LayerMask::kLayerCount);
        } else {
            if (it->size() > LayerMask::kLayerCount)
                Log::Errorf("[Physics] {}: only {} layers exist; the names after the last are ignored", path,
                            LayerMask::kLayerCount);
            std::array<std::string, LayerMask::kLayerCount> layers;
            const std::size_t n = std::min<std::size_t>(it->size(), LayerMask::kLayerCount);
            for (std::size_t i = 0; i < n; ++i) {
                const auto& e = (*it)[i];
                if (e.is_string())
                    layers[i] = e.get<std::string>();
                else if (!e.is_null())
                    Log::Errorf("[Physics] {}: layer {} must be a name", path, i);
            }
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t k = 0; k < i; ++k)
                    if (!layers[i].empty() && layers[i] == layers[k]) {
                        Log::Errorf("[Physics] {}: layer name \"{}\" is used twice; layer {} keeps it", path,
                                    layers[i], k);
                        layers[i].clear();
                    }
            d.layers = std::move(layers);
        }
    }
    if (auto it = j.find("tags"); it != j.end()) {
        if (!it->is_array()) {
            Log::Errorf("[Physics] {}: \"tags\" must be an array of names", path);
        } else {
            std::vector<std::string> tags{"Untagged"};
            for (const auto& e : *it) {
                if (!e.is_string()) {
                    Log::Errorf("[Physics] {}: a tag must be a name", path);
                    continue;
                }
                auto tag = e.get<std::string>();
                if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
            }
            d.tags = std::move(tags);
        }
    }
    return d;
}

struct Cache {
    std::optional<TagsAndLayers> data;
    std::string path;
};

Cache& cache() {
    static Cache c;
    return c;
}

const TagsAndLayers& Current() {
    Cache& c = cache();
    std::string path = Application::contentPath() + "/Resources/TagsAndLayers.json";
    if (!c.data || c.path != path) {
        c.data = Load(path);
        c.path = std::move(path);
    }
    return *c.data;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& layers = Current().layers;
    for (int i = 0; i < kLayerCount; ++i)
        if (layers[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Current().layers[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0)
            Log::Warningf("[Physics] No layer is named \"{}\"", name);
        else
            mask |= 1 << layer;
    }
    return mask;
}

const std::vector<std::string>& LayerMask::tags() { return Current().tags; }

bool LayerMask::IsTagDefined(std::string_view tag) {
    const auto& t = Current().tags;
    return std::find(t.begin(), t.end(), tag) != t.end();
}

void LayerMask::Reload() { cache().data.reset(); }

}  // namespace tf
