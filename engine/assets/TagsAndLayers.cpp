/*
 * Builds the project's table of tags, layer names and layer collisions and installs it in
 * LayerMask. Static initialization registers InstallFromContent as the loader and adds a boot step
 * that asks for the tags. The loader starts from default names, reads the content file over them,
 * has Validate tidy the result, turns the collision lists into bit masks and installs everything.
 * When the file is missing or does not parse, the defaults are installed.
 */
#include "engine/assets/TagsAndLayers.h"

#include "engine/app/EngineLoop.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentProblems.h"
#include "engine/core/LayerMask.h"
#include "engine/platform/Application.h"
#include "engine/reflect/JsonOverwriter.h"
#include "engine/reflect/TypeRegistry.h"

#include <fmt/format.h>

#include <filesystem>
#include <unordered_map>
#include <unordered_set>

namespace tf {

TF_REGISTER_TYPE(TagsAndLayers, "TagsAndLayers");

namespace {
// The constant exists only for its initializer, which runs before main's work begins; its value is
// not read.
[[maybe_unused]] const bool kInstalled = [] {
    LayerMask::SetLoader(&TagsAndLayers::InstallFromContent, &Application::contentPath);
    EngineLoop::AtBoot([] { LayerMask::tags(); }, -100);
    return true;
}();
}  // namespace

// Filled before the file is read, so a member the file leaves out keeps its default.
TagsAndLayers::TagsAndLayers() {
    tags = LayerMask::DefaultTags();
    auto defaults = LayerMask::DefaultLayers();
    layers.assign(defaults.begin(), defaults.end());
}

// Repairs the table in place and describes what it changed. Layers come first, because the
// collision entries are then checked against the cleaned names.
void TagsAndLayers::Validate(std::vector<std::string>& problems) {
    if (layers.size() > static_cast<std::size_t>(LayerMask::kLayerCount)) {
        problems.push_back(fmt::format("layers: only {} layers exist; the names after the last are ignored",
                                       LayerMask::kLayerCount));
        layers.resize(LayerMask::kLayerCount);
    }
    std::unordered_map<std::string, std::size_t> firstOf;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].empty()) continue;
        auto [it, added] = firstOf.emplace(layers[i], i);
        if (added) continue;
        problems.push_back(fmt::format("layers[{}]: layer name \"{}\" is used twice; layer {} keeps it", i, layers[i],
                                       it->second));
        // Emptied, not erased: a layer's index is its number, so erasing would renumber those
        // after it. With "Enemy" at 8 and 12, 8 keeps the name and 12 has none.
        layers[i].clear();
    }
    // Tags in a hash: a long list must not cost a scan per tag.
    std::vector<std::string> unique{"Untagged"};
    // Seeded with "Untagged", so that tag is present once and first whatever the file lists:
    // "Player", "", "Player" becomes "Untagged", "Player". Empty and repeated tags are dropped
    // without a report.
    std::unordered_set<std::string> seen{"Untagged"};
    unique.reserve(tags.size() + 1);
    seen.reserve(tags.size() + 1);
    for (std::string& tag : tags)
        if (!tag.empty() && seen.insert(tag).second) unique.push_back(std::move(tag));
    tags = std::move(unique);
    // An empty name matches nothing; otherwise it would find the first unnamed layer.
    auto layerOf = [&](const std::string& name) -> int {
        for (std::size_t i = 0; i < layers.size(); ++i)
            if (!name.empty() && layers[i] == name) return static_cast<int>(i);
        return -1;
    };
    for (std::size_t i = 0; i < layerCollisions.size(); ++i) {
        LayerCollision& c = layerCollisions[i];
        if (layerOf(c.layer) < 0) {
            problems.push_back(fmt::format("layerCollisions[{}]: no layer is named \"{}\"; the entry is ignored", i, c.layer));
            // Blanked, not erased, so the indices in later messages still match the file.
            // CollisionMasks skips an entry without a layer name.
            c.layer.clear();
            continue;
        }
        std::erase_if(c.collidesWith, [&](const std::string& name) {
            if (layerOf(name) >= 0) return false;
            problems.push_back(fmt::format("layerCollisions[{}]: no layer is named \"{}\"", i, name));
            return true;
        });
    }
}

// Bit b of masks[a] says that layer a collides with layer b. A layer without an entry keeps all
// bits set and collides with everything.
std::array<std::uint32_t, 32> TagsAndLayers::CollisionMasks() const {
    std::array<std::uint32_t, 32> masks;
    masks.fill(~std::uint32_t{0});
    auto layerOf = [&](const std::string& name) -> int {
        for (std::size_t i = 0; i < layers.size() && i < masks.size(); ++i)
            if (!name.empty() && layers[i] == name) return static_cast<int>(i);
        return -1;
    };
    for (const LayerCollision& c : layerCollisions) {
        const int a = layerOf(c.layer);
        if (a < 0) continue;
        // Starts from zero, so an entry is the full list: layers 0 and 9 give 1 + 512 = 513, and
        // an empty list gives no collisions. Only the mask of the entry's own layer is written,
        // and a later entry for the same layer replaces it.
        std::uint32_t m = 0;
        for (const std::string& name : c.collidesWith)
            if (const int b = layerOf(name); b >= 0) m |= 1u << b;
        masks[static_cast<std::size_t>(a)] = m;
    }
    return masks;
}

void TagsAndLayers::InstallFromContent() {
    TagsAndLayers table;
    const std::string file = kFile;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path full = fs::path(AssetDatabase::ContentRoot()) / file;
    // With an error_code, status does not throw; a missing file simply fails the exists test
    // below.
    auto status = fs::status(full, ec);
    std::vector<std::string> problems;
    if (fs::exists(status)) {
        std::string text, error;
        JsonDocument json;
        if (!fs::is_regular_file(status)) {
            problems.push_back("is not a file (a folder or something else has its name)");
        } else if (!AssetDatabase::ReadContentFile(file, text, error)) {
            ContentProblems::Report(error);
        } else if (!json.Parse(text, error)) {
            problems.push_back(error);
        } else {
            ReadOptions options;
            options.reportUnknown = true;
            options.resolveAssets = false;
            ReadResult read = JsonOverwriter::Overwrite(json.root(), RecordRef::Of(table), options);
            if (!read) problems.push_back(read.error);
            problems.insert(problems.end(), read.problems.begin(), read.problems.end());
            table.Validate(problems);
        }
    } else {
        // A missing file is no problem in itself; the defaults only pass through the same checks.
        table.Validate(problems);
    }
    ContentProblems::Report(file, problems);
    // Must come before the loop below moves the names out of the table, since the masks are found
    // by name.
    const std::array<std::uint32_t, 32> collisions = table.CollisionMasks();
    std::array<std::string, LayerMask::kLayerCount> layers;
    for (std::size_t i = 0; i < table.layers.size() && i < layers.size(); ++i) layers[i] = std::move(table.layers[i]);
    LayerMask::Install(std::move(layers), std::move(table.tags), collisions);
}

}  // namespace tf
