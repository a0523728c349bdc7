// Touch input's hot paths: the touch manager's frame with a finger held, the input poll, a whole frame.
#include "MorvalenTools/touch_input/TouchInputHandler.h"
#include "MorvalenTools/touch_input/TouchManager.h"
#include "bench/BenchTarget.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/object/GameObject.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
using namespace tf;
using namespace MorvalenTools::TouchInput;

// Three subscribers of the kind the game has: member handlers doing a little work.
struct Subscriber {
    float sum = 0;
    void OnHeld(FingerTouch& f) { sum += f.delta().x + f.current.y; }
};

struct HeldFinger {
    EngineRunner runner;
    ScriptedTouches* script = Input::SetSource(std::make_unique<ScriptedTouches>());
    TouchManager* manager = nullptr;
    Subscriber subscribers[3];

    HeldFinger() {
        Log::SetConsoleEnabled(false);
        GameObject* go = GameObject::Create("TouchInput");
        go->SetActive(false);
        go->AddComponent<TouchInputHandler>()->autoEnabledOnStart = true;
        go->SetActive(true);
        manager = TouchInputHandler::TOUCH_MANAGER();
        for (auto& s : subscribers) manager->OnTouchHeld.Add(&s, &Subscriber::OnHeld);
        script->At(0).Down(0, {540, 960});
        runner.RunFrames(2);  // the finger is down and held
    }
};

// Target: <= 200 ns per frame. UpdateTouch alone, on a frame where finger 0 is held (stationary).
void BM_UpdateTouchHeldFingerThreeSubscribers(benchmark::State& state) {
    HeldFinger rig;
    for (auto _ : state) rig.manager->UpdateTouch();
    benchmark::DoNotOptimize(rig.subscribers[0].sum);
}
BENCHMARK(BM_UpdateTouchHeldFingerThreeSubscribers);
TF_BENCH_TARGET(BM_UpdateTouchHeldFingerThreeSubscribers, "cpu_time <= 200 ns");

// The input poll of a frame in which the held finger moves.
void BM_InputPollMovingFinger(benchmark::State& state) {
    HeldFinger rig;
    InputSystem* input = InputSystem::current();
    float x = 540;
    for (auto _ : state) {
        rig.script->Now().Move(0, {x, 960});
        x = x > 1000 ? 100 : x + 1;
        input->Poll();
    }
}
BENCHMARK(BM_InputPollMovingFinger);

}  // namespace

BENCHMARK_MAIN();
