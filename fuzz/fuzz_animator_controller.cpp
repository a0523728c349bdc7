// Fuzzes the animator controller reader and the state machine behind it: any text as a controller
// file, compiled, bound to the test rig and stepped with every parameter set and cleared.
#include "engine/animation/AnimationModule.h"
#include "engine/animation/AnimatorController.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentProblems.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/reflect/JsonOverwriter.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {
// Never destroyed: the fuzzer exits from anywhere, and the engine must not be torn down under it.
tf::EngineRunner* runner = nullptr;
tf::AnimationModule* module = nullptr;
std::shared_ptr<tf::Prefab> rigPrefab;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tf::Log::SetConsoleEnabled(false);
    tf::EngineConfig config;
    // The rig of the animation tests, so that clips named by the text can be found.
    config.contentPath = std::string(TF_FUZZ_SOURCE_DIR) + "/tests/engine/animation/content";
    runner = new tf::EngineRunner(config);
    module = &tf::AnimationModule::Attach(runner->loop());
    rigPrefab = tf::AssetDatabase::Load<tf::Prefab>("Models/Rig");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    tf::ContentProblems::Collector quiet;
    auto controller = std::make_shared<tf::AnimatorController>();
    tf::JsonOverwriter::Overwrite(text, *controller);
    controller->Compile("Fuzz.json");
    // A rig of its own each time: nothing of the scene outlives the input (the fuzzer may exit after any).
    tf::GameObject* rig = rigPrefab ? tf::Instantiate(*rigPrefab) : nullptr;
    tf::AnimatorId id = module->Create(rig ? rig->transform() : nullptr, controller);
    for (int round = 0; round < 3; ++round)
        for (const auto& p : controller->parameters()) {
            module->SetParameter(id, p.hash, round == 1 ? 0.f : 1.f, p.type);
            module->Update(round == 2 ? 0.5f : 1.f / 60, 1.f / 60);
            for (int layer = 0; layer < module->layerCount(id); ++layer) {
                (void)module->CurrentState(id, layer);
                (void)module->NextState(id, layer);
            }
        }
    module->Update(0.f, 0.f);
    module->Destroy(id);
    if (rig) tf::DestroyImmediate(rig);
    return 0;
}
