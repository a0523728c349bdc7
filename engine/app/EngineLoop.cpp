#include "engine/app/EngineLoop.h"

#include "engine/core/Time.h"
#include "engine/object/BehaviourRunner.h"
#include "engine/object/DestroyQueue.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <chrono>

namespace tf {
namespace {
std::vector<void (*)()>& ShutdownFns() {
    static std::vector<void (*)()> v;
    return v;
}
struct BootHook {
    void (*fn)();
    int order;
};
std::vector<BootHook>& BootFns() {
    static std::vector<BootHook> v;
    return v;
}
std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

RealClock::RealClock() : start_(NowNs()) {}
double RealClock::Now() const { return static_cast<double>(NowNs() - start_) * 1e-9; }
double RealClock::NextFrameDelta() {
    double now = Now();
    double d = now - last_;
    last_ = now;
    return d;
}

void EngineLoop::AtShutdown(void (*reset)()) {
    auto& v = ShutdownFns();
    if (std::find(v.begin(), v.end(), reset) == v.end()) v.push_back(reset);
}

void EngineLoop::AtBoot(void (*hook)(), int order) {
    auto& v = BootFns();
    if (std::any_of(v.begin(), v.end(), [hook](const BootHook& b) { return b.fn == hook; })) return;
    // Static initialisers register these in no fixed order across files: keep them sorted by order.
    auto at = std::upper_bound(v.begin(), v.end(), order, [](int o, const BootHook& b) { return o < b.order; });
    v.insert(at, {hook, order});
}

void EngineLoop::RunBootHooks() {
    for (const BootHook& b : BootFns()) b.fn();
}

EngineLoop::EngineLoop(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    current_ = this;
    Time::state() = Time::State{};
    BehaviourRunner::Reset();
    Application::ResetForEngine();
    Application::playing_ = true;
}

EngineLoop::~EngineLoop() { Shutdown(); }

void EngineLoop::Frame() {
    Time::State& t = Time::state();
    double real = clock_->NextFrameDelta();
    float unscaled = static_cast<float>(std::min<double>(real, t.maximumDeltaTime));
    t.frameCount++;
    t.realtime = clock_->Now();
    t.unscaledDeltaTime = unscaled;
    t.unscaledTime += unscaled;
    t.deltaTime = unscaled * t.timeScale;
    t.time += t.deltaTime;

    // 1. platform
    hooks_.poll.Invoke();

    // 2. fixed steps: inside them time and deltaTime read the fixed clock
    if (t.fixedDeltaTime > 0) {
        const double frameTime = t.time;
        const float frameDelta = t.deltaTime;
        while (t.fixedTime + t.fixedDeltaTime <= frameTime + 1e-7) {
            t.fixedTime += t.fixedDeltaTime;
            t.time = t.fixedTime;
            t.deltaTime = t.fixedDeltaTime;
            t.inFixedStep = true;
            BehaviourRunner::RunFixedUpdate();
            hooks_.fixedStep.Invoke();
            RoutineScheduler::ResumeFixedStep();
            t.inFixedStep = false;
        }
        t.time = frameTime;
        t.deltaTime = frameDelta;
    }

    // 3. Start, Update
    BehaviourRunner::RunStarts();
    BehaviourRunner::RunUpdate();
    hooks_.update.Invoke();

    // 4. routines
    RoutineScheduler::ResumeFrameWaiters();

    // 5. tweens
    hooks_.tweens.Invoke();
    hooks_.animation.Invoke();

    // 6. LateUpdate
    BehaviourRunner::RunLateUpdate();
    hooks_.lateUpdate.Invoke();

    // 7. render
    hooks_.render.Invoke();

    // 8. end of frame
    RoutineScheduler::ResumeEndOfFrame();
    DestroyQueue::Flush(t.time);
    SceneManager::ProcessPending();
    hooks_.endOfFrame.Invoke();
    if (Application::quitRequested() && !quitDelivered_) DeliverQuit();

    // 9. pacing (windowed)
    hooks_.pace.Invoke();
}

void EngineLoop::DeliverFocus(bool hasFocus) {
    Application::focused_ = hasFocus;
    Application::focusChanged().Invoke(hasFocus);
    BehaviourRunner::ForEachLive([&](Behaviour& b) { b.OnApplicationFocus(hasFocus); });
}

void EngineLoop::DeliverPause(bool paused) {
    Application::paused_ = paused;
    BehaviourRunner::ForEachLive([&](Behaviour& b) { b.OnApplicationPause(paused); });
}

void EngineLoop::DeliverQuit() {
    if (quitDelivered_) return;
    quitDelivered_ = true;
    Application::quitRequested_ = true;
    Application::quitting_ = true;
    Application::quitting().Invoke();
    BehaviourRunner::ForEachLive([](Behaviour& b) { b.OnApplicationQuit(); });
}

void EngineLoop::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    SceneManager::Reset();
    DestroyQueue::Clear();
    RoutineScheduler::Reset();
    while (!services_.empty()) services_.pop_back();  // reverse order of creation
    for (auto* f : ShutdownFns()) f();
    BehaviourRunner::Reset();
    Time::state() = Time::State{};
    Application::ResetForEngine();
    Screen::Reset();
    if (current_ == this) current_ = nullptr;
}

}  // namespace tf
