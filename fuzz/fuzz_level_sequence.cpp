// Fuzzes the level sequences as the loader reads them: any text as a sequence asset (any of the three
// kinds, by "$type"), then the level of every kind of level number, from negative to the largest a save
// can hold. No number may crash or loop; a loop sequence always plays a position inside its list.
#include "MorvalenTools/loader/sequence/LevelSequence.h"
#include "MorvalenTools/loader/sequence/LevelSequenceByLoop.h"
#include "engine/core/Log.h"
#include "engine/reflect/JsonOverwriter.h"
#include "engine/reflect/TypeRegistry.h"

#include <climits>
#include <cstdlib>
#include <memory>

using namespace MorvalenTools::LoaderManager::Sequence;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tf::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tf::JsonDocument json;
    std::string error;
    if (!json.Parse(std::string_view(reinterpret_cast<const char*>(data), size), error) || !json.root().IsObject())
        return 0;
    tf::JsonNode type = json.root().Find("$type");
    if (!type.IsString()) return 0;
    const tf::TypeInfo* info = tf::TypeRegistry::Find(type.AsString());
    if (!info || !info->create || info->IsComponent()) return 0;
    std::unique_ptr<tf::Object> made = info->create();
    auto* sequence = dynamic_cast<LevelSequence*>(made.get());
    if (!sequence) return 0;
    tf::ReadOptions options;
    options.reportUnknown = true;
    options.resolveAssets = false;  // the file alone
    tf::RecordRef record{sequence, [](void* o, tf::FieldVisitor& v) { static_cast<tf::Asset*>(o)->Visit(v); }};
    tf::ReadResult read = tf::JsonOverwriter::Overwrite(json.root(), record, options);
    tf::TypeRegistry::Validate(*sequence, read.problems);
    for (int index : {INT_MIN, -1, 0, 1, 4, 11, 12, 13, 100, 99999, INT_MAX - 1, INT_MAX}) {
        (void)sequence->GetLevel(index);
        if (auto* loop = dynamic_cast<LevelSequenceByLoop*>(sequence); loop && loop->NbLevels() > 0) {
            const int at = loop->PositionOf(index);
            if (at < 0 || at >= loop->NbLevels()) std::abort();
        }
    }
    return 0;
}
