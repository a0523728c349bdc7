// Fuzzes the settings assets as the content loader reads them: any text as an asset file of any
// registered class ("$type"), with unknown members reported and each class's range rules applied.
// After the rules, the values that size memory or loops must be in range.
#include "MorvalenTools/touch_input/TouchManagerSettings.h"
#include "_Game/tile_puzzle/TilePuzzleData.h"
#include "_Game/tile_puzzle/WeaponData.h"
#include "engine/assets/Asset.h"
#include "engine/assets/TagsAndLayers.h"
#include "engine/core/Log.h"
#include "engine/reflect/JsonOverwriter.h"
#include "engine/reflect/TypeRegistry.h"

#include <cstdlib>
#include <memory>

namespace {
void CheckRanges(tf::Object& o) {
    using namespace Game::Scripts::TilePuzzle;
    if (auto* t = dynamic_cast<MorvalenTools::TouchInput::TouchManagerSettings*>(&o))
        if (t->MaxSimultaneousTouch < 1 || t->MaxSimultaneousTouch > t->kMaxSimultaneousTouch) std::abort();
    if (auto* p = dynamic_cast<TilePuzzleData*>(&o))
        if (p->startLevel < 0 || p->startLevel > TilePuzzleData::kMaxStartLevel || !(p->width > 0) || !(p->height > 0))
            std::abort();
    if (auto* w = dynamic_cast<WeaponData*>(&o))
        if (static_cast<int>(w->weaponType) < 0 || static_cast<int>(w->weaponType) > 5) std::abort();
    if (auto* t = dynamic_cast<tf::TagsAndLayers*>(&o))
        if (t->layers.size() > 32 || t->tags.empty() || t->tags[0] != "Untagged") std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tf::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    tf::JsonDocument json;
    std::string error;
    if (!json.Parse(text, error) || !json.root().IsObject()) return 0;
    tf::JsonNode type = json.root().Find("$type");
    if (!type.IsString()) return 0;
    const tf::TypeInfo* info = tf::TypeRegistry::Find(type.AsString());
    if (!info || !info->create || info->IsComponent()) return 0;
    std::unique_ptr<tf::Object> made = info->create();
    auto* asset = dynamic_cast<tf::Asset*>(made.get());
    if (!asset) return 0;
    tf::ReadOptions options;
    options.reportUnknown = true;
    options.resolveAssets = false;  // the file alone: no other content is read
    tf::RecordRef record{asset, [](void* o, tf::FieldVisitor& v) { static_cast<tf::Asset*>(o)->Visit(v); }};
    tf::ReadResult read = tf::JsonOverwriter::Overwrite(json.root(), record, options);
    tf::TypeRegistry::Validate(*asset, read.problems);
    CheckRanges(*asset);
    return 0;
}
