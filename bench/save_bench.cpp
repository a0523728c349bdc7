// Saving: PlayerSave.Save() as the game calls it, including the flush to the disk and the rename, in the
// folder where the runner keeps its data (the system's temporary folder). Also the parts without the
// disk: the JSON text alone and a Load of the saved file.
#include "MorvalenTools/save/SerializationManager.h"
#include "_Game/saves/PlayerSave.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/reflect/JsonWriter.h"

#include <benchmark/benchmark.h>

namespace {

using MorvalenTools::Core::Save::DirectoryMode;
using MorvalenTools::Core::Save::FileConfiguration;

void Author(PlayerSave& save) {
    save._version = 1;
    save.saveConfig = FileConfiguration{DirectoryMode::RelativeToPersistentDataPath, "", "player", "save"};
    save.level = 37;
    save.lastWeaponIndexInGroup = 2;
    save.seenWeapons[1].list[0] = true;
}

// The whole save: JSON text, temporary file, write, fsync, rename, folder fsync.
void BM_PlayerSaveSave(benchmark::State& state) {
    tf::Log::SetConsoleEnabled(false);
    tf::EngineRunner runner;  // a fresh data folder
    PlayerSave save;
    Author(save);
    for (auto _ : state) {
        save.level++;
        save.Save();
    }
}
BENCHMARK(BM_PlayerSaveSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PlayerSaveJsonText(benchmark::State& state) {
    PlayerSave save;
    Author(save);
    for (auto _ : state) benchmark::DoNotOptimize(tf::JsonWriter::Write(save));
}
BENCHMARK(BM_PlayerSaveJsonText)->Unit(benchmark::kMicrosecond);

void BM_PlayerSaveLoad(benchmark::State& state) {
    tf::Log::SetConsoleEnabled(false);
    tf::EngineRunner runner;
    PlayerSave save;
    Author(save);
    save.Save();
    for (auto _ : state) benchmark::DoNotOptimize(save.Load());
}
BENCHMARK(BM_PlayerSaveLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
