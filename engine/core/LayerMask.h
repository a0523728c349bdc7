// LayerMask: the 32 named layers and the list of tags, authored in Resources/TagsAndLayers.json:
//   { "$type": "TagsAndLayers",
//     "tags":   ["Untagged", "MainCamera", "Player", "HitBox", "Enemy"],
//     "layers": ["Default", "", "Ignore Raycast", ...],      // index = layer number, "" = unnamed
//     "layerCollisions": [{"layer": "HitBox", "collidesWith": ["AttackSphere"]}] }
// A layer listed in layerCollisions meets only the layers it names (a pair meets when both sides allow
// it); the others meet every layer. The physics world tests no pair that does not meet.
// The table is installed by the content's reader (engine/assets/TagsAndLayers) at boot, and again when
// the content folder changes; until then, or without the file, the built-in defaults below apply.
// A mask is a bit set of layers: GetMask("AnimationRig") = 1 << 8. Queries allocate nothing.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

struct LayerMask {
    static constexpr int kLayerCount = 32;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}  // NOLINT: a mask converts from and to its bits
    constexpr operator int() const { return value; }  // NOLINT
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value & (1 << layer)) != 0;
    }

    // The layer number of a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" when it is unnamed or out of range.
    static std::string LayerToName(int layer);
    // The mask of the named layers; an unknown name adds nothing and logs a warning.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... N>
    static int GetMask(N... names) { return GetMask({std::string_view(names)...}); }

    // Tags that the content declares ("Untagged" always among them).
    static const std::vector<std::string>& tags();
    static bool IsTagDefined(std::string_view tag);

    // The built-in table, used without a file.
    static std::array<std::string, kLayerCount> DefaultLayers();
    static std::vector<std::string> DefaultTags();
    // Installs the content's table (tags: unique names, "Untagged" first); `collisions[a]` bit b: layer
    // a may meet layer b (made symmetric here). Without it every layer meets every layer.
    static void Install(std::array<std::string, kLayerCount> layers, std::vector<std::string> tags);
    static void Install(std::array<std::string, kLayerCount> layers, std::vector<std::string> tags,
                        const std::array<std::uint32_t, kLayerCount>& collisions);
    // The layers `layer` meets (bit b: layer b), and a count that changes whenever the table may have.
    static std::uint32_t CollisionMask(int layer);
    static const std::array<std::uint32_t, kLayerCount>& CollisionMasks();
    static std::uint64_t version();
    // The content's reader: called when the table is needed and the content folder (as `folder` tells
    // it; the core knows no platform) is not the one the table came from.
    using Loader = void (*)();
    using ContentFolder = const std::string& (*)();
    static void SetLoader(Loader loader, ContentFolder folder);
    // Forgets what was read, so the next call reads the file again.
    static void Reload();
};

}  // namespace tf
