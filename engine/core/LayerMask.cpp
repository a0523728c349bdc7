/*
 * Keeps one process-wide table of layer names, tags and collision masks, filled on demand. Queries
 * reach it through Current(), which runs the installed loader when there is no table or the
 * content folder has changed, and falls back to the defaults if the loader installs nothing. The
 * loader delivers its data by calling Install, which goes through Put, the one place that builds a
 * table. References handed out point into that table, so they must not be held across a reload or
 * another install.
 */
#include "engine/core/LayerMask.h"

#include "engine/core/Log.h"

#include <optional>
#include <unordered_set>

namespace tf {
namespace {

// Tags are looked up by string_view without making a string.
struct TagHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Table {
    std::array<std::string, LayerMask::kLayerCount> layers;
    std::vector<std::string> tags;
    std::unordered_set<std::string, TagHash, std::equal_to<>> tagSet;
    std::array<std::uint32_t, LayerMask::kLayerCount> collisions{};
};

struct State {
    std::optional<Table> table;
    std::string contentPath;  // the folder the table came from
    bool loading = false;
    LayerMask::Loader loader = nullptr;
    LayerMask::ContentFolder folder = nullptr;
    // Goes up on each Put and Reload, so callers can cache derived data against it.
    std::uint64_t version = 1;
};

State& S() {
    static State s;
    return s;
}

std::array<std::uint32_t, LayerMask::kLayerCount> AllMeet() {
    std::array<std::uint32_t, LayerMask::kLayerCount> all;
    all.fill(~std::uint32_t{0});
    return all;
}

void Put(std::array<std::string, LayerMask::kLayerCount> layers, std::vector<std::string> tags,
         const std::array<std::uint32_t, LayerMask::kLayerCount>& collisions = AllMeet()) {
    Table t;
    // A pair survives only if both rows allow it. If row 8 holds just bit 9 and the other rows are
    // full, row 3 loses bit 8 and row 9 keeps it.
    for (int a = 0; a < LayerMask::kLayerCount; ++a)
        for (int b = 0; b < LayerMask::kLayerCount; ++b)
            if ((collisions[static_cast<std::size_t>(a)] >> b & 1u) && (collisions[static_cast<std::size_t>(b)] >> a & 1u))
                t.collisions[static_cast<std::size_t>(a)] |= 1u << b;
    t.layers = std::move(layers);
    t.tagSet.reserve(tags.size());
    // The set copies the strings, so this must come before tags is moved from.
    for (std::string& tag : tags) t.tagSet.insert(tag);
    t.tags = std::move(tags);
    S().table = std::move(t);
    ++S().version;
}

const Table& Current() {
    State& s = S();
    static const std::string kNone;
    const std::string& path = s.folder ? s.folder() : kNone;
    if ((!s.table || s.contentPath != path) && !s.loading) {
        s.contentPath = path;
        s.table.reset();
        // The flag stops recursion: a query made by the loader itself skips this block and gets
        // the defaults until Install replaces them.
        s.loading = true;
        if (s.loader) s.loader();
        s.loading = false;
    }
    if (!s.table) Put(LayerMask::DefaultLayers(), LayerMask::DefaultTags());
    return *s.table;
}

}  // namespace

std::array<std::string, LayerMask::kLayerCount> LayerMask::DefaultLayers() {
    std::array<std::string, kLayerCount> layers;
    layers[0] = "Default";
    layers[2] = "Ignore Raycast";
    layers[5] = "UI";
    layers[8] = "AnimationRig";
    return layers;
}

std::vector<std::string> LayerMask::DefaultTags() { return {"Untagged", "MainCamera", "Player", "HitBox", "Enemy"}; }

void LayerMask::Install(std::array<std::string, kLayerCount> layers, std::vector<std::string> tags) {
    Put(std::move(layers), std::move(tags));
}

void LayerMask::Install(std::array<std::string, kLayerCount> layers, std::vector<std::string> tags,
                        const std::array<std::uint32_t, kLayerCount>& collisions) {
    Put(std::move(layers), std::move(tags), collisions);
}

std::uint32_t LayerMask::CollisionMask(int layer) {
    if (layer < 0 || layer >= kLayerCount) return 0;
    return Current().collisions[static_cast<std::size_t>(layer)];
}

const std::array<std::uint32_t, LayerMask::kLayerCount>& LayerMask::CollisionMasks() { return Current().collisions; }

std::uint64_t LayerMask::version() {
    // Performs any pending load first, so the count returned already includes it.
    Current();
    return S().version;
}

void LayerMask::SetLoader(Loader loader, ContentFolder folder) {
    S().loader = loader;
    S().folder = folder;
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers are stored as "", so without this check an empty name would match the first
    // of them, layer 1 in the defaults.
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
    // Layer 31 sets the sign bit, so a valid mask can be negative; test it against 0 with !=, not
    // >.
    return mask;
}

const std::vector<std::string>& LayerMask::tags() { return Current().tags; }

bool LayerMask::IsTagDefined(std::string_view tag) {
    const auto& set = Current().tagSet;
    return set.find(tag) != set.end();
}

void LayerMask::Reload() {
    // Only drops the table; the next query loads it again.
    S().table.reset();
    ++S().version;
}

}  // namespace tf
