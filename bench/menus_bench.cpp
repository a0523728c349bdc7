// Menus and UI animations. Targets: 100 UI animations playing at once cost at most 30 us a frame (the
// frame with them minus the same frame without); showing a cached menu (registered, hidden) costs at
// most 0.2 ms (measured as a show and an immediate hide of the gallery's reward menu). Reward bursts:
// the frame with eight bursts of the effects menu in the air (160 UI particles moved, rebuilt and
// re-batched) against the same frame with the menu shown and idle.
//   cmake --preset release && cmake --build build/release --target menus_bench
//   build/release/bench/menus_bench
#include "MorvalenTools/MenuManager/MenuManager.h"
#include "MorvalenTools/menus/animations/AnimationBounceModule.h"
#include "MorvalenTools/menus/animations/AnimationService.h"
#include "MorvalenTools/menus/animations/AnimationSpinModule.h"
#include "MorvalenTools/menus/animations/AnimationTranslateModule.h"
#include "_Game/Menus/GalleryMenus.h"
#include "_Game/Menus/MenuGallery.h"
#include "_Game/Menus/UiFxMenu.h"
#include "bench/BenchTarget.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParticleAttractor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace tf;
using namespace MorvalenTools::Menus::Animations;

std::string ContentDir() {
    if (const char* src = std::getenv("TF_SOURCE_DIR")) return std::string(src) + "/_Game";
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path().parent_path() / "_Game").string();  // build/<preset>/_Game
}

// 100 elements, each looping a swell, a spin and a slide (three modules) when `animate`.
void UiAnimations(benchmark::State& state, bool animate) {
    Log::SetConsoleEnabled(false);
    EngineRunner runner(EngineConfig{.contentPath = ContentDir()});
    auto settings = std::make_shared<AnimationSettings>();
    settings->_duration = 0.7f;
    settings->_playBackType = AnimationSettings::AnimationPlayBackType::PingPong;
    settings->AddModule(std::make_shared<AnimationBounceModule>());
    settings->AddModule(std::make_shared<AnimationSpinModule>());
    settings->AddModule(std::make_shared<AnimationTranslateModule>());
    for (int i = 0; i < 100; ++i) {
        GameObject* g = GameObject::Create("Element");
        auto* rt = g->AddComponent<RectTransform>();
        if (animate) AnimationService::Instance()->Play(rt, settings.get(), nullptr);
    }
    runner.RunFrames(120);  // past the first iterations
    for (auto _ : state) runner.Frame();
    state.counters["animated"] = static_cast<double>(AnimationService::Exists() ? AnimationService::Instance()->AnimatedCount() : 0);
}

void BM_FrameWith100UiAnimations(benchmark::State& state) { UiAnimations(state, true); }
void BM_FrameWithoutUiAnimations(benchmark::State& state) { UiAnimations(state, false); }
BENCHMARK(BM_FrameWith100UiAnimations)->Unit(benchmark::kMicrosecond);
TF_BENCH_TARGET(BM_FrameWith100UiAnimations, "cpu_time <= 30 us over BM_FrameWithoutUiAnimations");
BENCHMARK(BM_FrameWithoutUiAnimations)->Unit(benchmark::kMicrosecond);

void BM_ShowCachedMenu(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    EngineRunner runner(EngineConfig{.screenWidth = 1080, .screenHeight = 1920, .contentPath = ContentDir()});
    FileSceneSource::LoadStartScene("MenuGallery");
    runner.RunUntil([] { return FindObjectOfType<Menus::MenuGallery>() != nullptr; }, 10);
    if (auto* gallery = FindObjectOfType<Menus::MenuGallery>()) gallery->gameObject()->SetActive(false);
    auto* manager = MorvalenTools::Menus::MenuManager::Instance();
    if (!manager) {
        state.SkipWithError("no menu manager");
        return;
    }
    manager->HideAllMenusImmediately();
    // Cached: shown once before, so its behaviours have started.
    auto* menu = manager->GetMenu<Menus::GalleryRewardMenu>();
    menu->ShowImmediately(nullptr, false);
    runner.RunFrames(2);
    menu->HideImmediately(nullptr);
    runner.RunFrames(2);
    for (auto _ : state) {
        menu->ShowImmediately(nullptr, false);
        menu->HideImmediately(nullptr);
    }
}
BENCHMARK(BM_ShowCachedMenu)->Unit(benchmark::kMicrosecond);
TF_BENCH_TARGET(BM_ShowCachedMenu, "cpu_time <= 0.2 ms");

// The effects menu with `bursts` reward bursts kept in the air (their attractors never take them).
void RewardBursts(benchmark::State& state, int bursts) {
    Log::SetConsoleEnabled(false);
    EngineRunner runner(EngineConfig{.screenWidth = 1080, .screenHeight = 1920, .contentPath = ContentDir()});
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    GameObject* go = GameObject::Create("MenuManager");
    go->SetActive(false);
    auto* manager = go->AddComponent<MorvalenTools::Menus::MenuManager>();
    manager->_menusPrefabs.emplace_back(std::string("Prefabs/Menus/UiFxMenu"));
    go->SetActive(true);
    auto* fx = Menus::UiFxMenu::Instance();
    if (!fx) {
        state.SkipWithError("no effects menu");
        return;
    }
    fx->ShowImmediately(nullptr, false);
    runner.RunFrames(2);
    for (int i = 0; i < bursts; ++i) {
        fx->PlayPlayerRewardFx({0, 0, 8}, {200.f + 80.f * float(i), 1500, 0},
                               i % 2 ? Game::Scripts::TilePuzzle::DragMode::Vertical : Game::Scripts::TilePuzzle::DragMode::Horizontal);
    }
    for (const auto& g : fx->objectPooler->PooledObjects())
        if (auto* a = g->GetComponentInChildren<UiParticleAttractor>(true)) a->delay = 1e9f;
    runner.RunFrames(10);
    for (auto _ : state) runner.Frame();
}
void BM_FrameWith8RewardBursts(benchmark::State& state) { RewardBursts(state, 8); }
void BM_FrameWithIdleEffectsMenu(benchmark::State& state) { RewardBursts(state, 0); }
BENCHMARK(BM_FrameWith8RewardBursts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithIdleEffectsMenu)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
