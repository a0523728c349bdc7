// Fuzzes the scene loader: any text as a scene file, with prefabs (nested, cyclic) and assets on disk.
// The scene is built, its references set, its objects woken and then unloaded.
#include "FuzzTypes.h"
#include "engine/app/EngineLoop.h"
#include "engine/assets/ContentProblems.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/Scene.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tf::fuzz::SetUpContent();
    static tf::EngineLoop* engine = new tf::EngineLoop(std::make_unique<tf::FixedClock>());  // scenes live in it
    (void)engine;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    tf::ContentProblems::Collector quiet;
    tf::Scene* scene = tf::SceneManager::CreateScene("Fuzz");
    {
        tf::SceneLoader loader("Scenes/Fuzz.scene.json", *scene);
        if (loader.ReadText(text)) {
            while (!loader.BuildSome(7)) {
            }
        }
        loader.Finish();
    }
    tf::SceneManager::UnloadSceneImmediate(scene);
    return 0;
}
