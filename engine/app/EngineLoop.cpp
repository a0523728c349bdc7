/*
 * Drives one engine run from start to shutdown and steps it frame by frame. Static lists collect
 * module factories, boot hooks and reset functions before any engine exists; Start creates the
 * state, binds the static core services to it and then makes the modules. Each Frame takes a delta
 * from the clock, delivers platform events, runs due fixed steps, then goes through update,
 * routines, tweens, late update, render and end of frame. Shutdown undoes Start once, and the core
 * services must not be used through this state afterwards.
 */
#include "engine/app/EngineLoop.h"

#include "engine/app/EngineState.h"
#include "engine/app/FrameGovernor.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/Screen.h"

#include <algorithm>
#include <chrono>

namespace tf {
namespace {
// A function-local static is built on first use, so static initialisers in other files can
// register here whatever order they run in. The two lists below rely on the same rule.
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
struct ModuleEntry {
    std::type_index type;
    EngineLoop::ModuleFactory make;
    ModuleOrder order;
};
// What every engine start makes, kept sorted by order (static initialisers register in no fixed order).
std::vector<ModuleEntry>& ModuleFns() {
    static std::vector<ModuleEntry> v;
    return v;
}
std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

RealClock::RealClock() : start_(NowNs()) {}
// Subtracting as whole nanoseconds before converting keeps the precision that a double would lose
// on a large steady_clock reading. The result is seconds since construction.
double RealClock::Now() const { return static_cast<double>(NowNs() - start_) * 1e-9; }
double RealClock::NextFrameDelta() {
    double now = Now();
    double d = now - last_;
    last_ = now;
    return d;
}

// Registering the same function again does nothing, so it runs once per shutdown. The list is not
// emptied afterwards and serves the next engine too.
void EngineLoop::AtShutdown(void (*reset)()) {
    auto& v = ShutdownFns();
    if (std::find(v.begin(), v.end(), reset) == v.end()) v.push_back(reset);
}

void EngineLoop::AtBoot(void (*hook)(), int order) {
    auto& v = BootFns();
    if (std::any_of(v.begin(), v.end(), [hook](const BootHook& b) { return b.fn == hook; })) return;
    // Static initialisers register these in no fixed order across files: keep them sorted by order.
    auto at = std::upper_bound(v.begin(), v.end(), order, [](int o, const BootHook& b) { return o < b.order; });
    // upper_bound places equal orders after those already there: adding 10 to 0, 10, 20 gives 0,
    // 10, 10, 20 with the new hook third. A hook registered twice keeps its first order.
    v.insert(at, {hook, order});
}

void EngineLoop::RunBootHooks() {
    // A hook must not register a new hook from here, as the insertion would invalidate this
    // iteration.
    for (const BootHook& b : BootFns()) b.fn();
}

// The first registration of a type wins; a later one is dropped even if its factory or order
// differs.
void EngineLoop::RegisterModule(std::type_index type, ModuleFactory make, ModuleOrder order) {
    auto& v = ModuleFns();
    for (const ModuleEntry& e : v)
        if (e.type == type) return;
    auto at = std::upper_bound(v.begin(), v.end(), order,
                               [](ModuleOrder o, const ModuleEntry& e) { return static_cast<int>(o) < static_cast<int>(e.order); });
    v.insert(at, {type, make, order});
}

void EngineLoop::AddModule(std::type_index type, std::unique_ptr<EngineService> module) {
    state_->modules.push_back({type, std::move(module)});
}

EngineService* EngineLoop::FindModule(std::type_index type) const {
    // Modules are looked up many times a frame: one name pointer is the same type in one program,
    // which saves comparing the names.
    for (const auto& m : state_->modules)
        if (m.type.name() == type.name()) return m.module.get();
    // Equal types can still have different name pointers, for instance across shared libraries, so
    // a miss falls back to the full comparison. The returned pointer stays owned by state_ and
    // ends with Shutdown.
    for (const auto& m : state_->modules)
        if (m.type == type) return m.module.get();
    return nullptr;
}

void EngineLoop::DuplicateModule(const char* type) {
    Log::Errorf("The engine module {} exists already: the first one is kept", type);
}

EngineLoop::EngineLoop(std::unique_ptr<Clock> clock)
    : clock_(std::move(clock)), ownedPlatform_(std::make_unique<NullPlatform>()), platform_(ownedPlatform_.get()) {
    Start();
}

EngineLoop::EngineLoop(std::unique_ptr<Clock> clock, CoreOnly)
    : clock_(std::move(clock)), ownedPlatform_(std::make_unique<NullPlatform>()), platform_(ownedPlatform_.get()) {
    Start(false);
}

// The platform is borrowed here: ownedPlatform_ stays empty, and the caller must keep the platform
// alive as long as the loop.
EngineLoop::EngineLoop(std::unique_ptr<Clock> clock, Platform& platform)
    : clock_(std::move(clock)), platform_(&platform) {
    Start();
}

void EngineLoop::Start(bool withModules) {
    state_ = std::make_unique<EngineState>();
    // Set before the factories run, so a module's constructor already finds this loop as the
    // current one.
    current_ = this;
    appEvents_.reserve(16);
    // The core first, in order; then the modules, which may attach to the hooks and use the core.
    Time::Bind(&state_->time);
    BehaviourRunner::Bind(&state_->behaviours);
    RoutineScheduler::Bind(&state_->routines);
    DestroyQueue::Bind(&state_->destroyQueue);
    SceneManager::Bind(&state_->scenes);
    Application::ResetForEngine();
    Application::playing_ = true;
    if (withModules)
        for (const ModuleEntry& e : ModuleFns()) AddModule(e.type, e.make());
}

EngineLoop::~EngineLoop() { Shutdown(); }

void EngineLoop::Frame() {
    Time::State& t = Time::state();
    double real = clock_->NextFrameDelta();
    // A long stall is cut to maximumDeltaTime: with a limit of 0.1, a 2 second pause advances game
    // time as 0.1. Only realtime, read straight from the clock, shows the full gap.
    float unscaled = static_cast<float>(std::min<double>(real, t.maximumDeltaTime));
    t.frameCount++;
    t.realtime = clock_->Now();
    t.unscaledDeltaTime = unscaled;
    t.unscaledTime += unscaled;
    t.deltaTime = unscaled * t.timeScale * t.debugScale;
    t.time += t.deltaTime;

    // 1. platform: its events, then the modules that read it (input)
    DeliverAppEvents();
    hooks_.poll.Invoke();

    // 2. fixed steps: inside them time and deltaTime read the fixed clock
    if (t.fixedDeltaTime > 0) {
        const double frameTime = t.time;
        const float frameDelta = t.deltaTime;
        // Runs as many steps as fit and leaves the rest for later frames: with a step of 0.02,
        // fixedTime 0 and time 0.05, it runs at 0.02 and 0.04 and carries 0.01 over. The 1e-7
        // keeps rounding from delaying a step that is due exactly now.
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
        // Puts back the frame's own values, since Update and everything after it must not read the
        // fixed clock.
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
    // Checked last, so a quit requested anywhere in the frame is delivered in that same frame. A
    // quit that came as a platform event has already set quitDelivered_ and is not repeated.
    if (Application::quitRequested() && !quitDelivered_) DeliverQuit();
    // 9. pacing is the platform's, between two calls of Frame()
    platform_->SetRestingRate(FrameGovernor::restingRate());
}

void EngineLoop::DeliverAppEvents() {
    appEvents_.clear();
    platform_->PumpEvents(appEvents_);
    if (!appEvents_.empty()) ++changesReported_;  // focus, pause: the window may need its picture again
    for (const AppEvent& e : appEvents_) {
        switch (e.type) {
            case AppEventType::Quit:
            case AppEventType::Back: DeliverQuit(); break;
            case AppEventType::Focus:
                // An event that repeats the current state is dropped, so behaviours hear of
                // changes only.
                if (e.value != Application::isFocused()) DeliverFocus(e.value);
                break;
            case AppEventType::Pause:
                if (e.value != Application::isPaused()) DeliverPause(e.value);
                break;
        }
    }
}

void EngineLoop::DeliverFocus(bool hasFocus) {
    // The flag changes before the callbacks, so code that asks Application inside them sees the
    // new state. DeliverPause keeps the same order.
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
    // Set before any callback, so a nested call to DeliverQuit returns at once.
    quitDelivered_ = true;
    Application::quitRequested_ = true;
    Application::quitting_ = true;
    Application::quitting().Invoke();
    BehaviourRunner::ForEachLive([](Behaviour& b) { b.OnApplicationQuit(); });
}

void EngineLoop::Shutdown() {
    // The destructor calls this again after an explicit Shutdown, when state_ is already gone.
    if (shutDown_) return;
    shutDown_ = true;
    // The scenes' objects go first, while every module they may call still exists.
    SceneManager::Reset();
    DestroyQueue::Clear();
    RoutineScheduler::Reset();
    auto& modules = state_->modules;
    while (!modules.empty()) modules.pop_back();  // reverse order of creation
    // The reset functions run after the modules are destroyed but while the core services are
    // still bound.
    for (auto* f : ShutdownFns()) f();
    // The services point into state_, so they are unbound before it is freed.
    SceneManager::Bind(nullptr);
    DestroyQueue::Bind(nullptr);
    RoutineScheduler::Bind(nullptr);
    BehaviourRunner::Bind(nullptr);
    Time::Bind(nullptr);
    state_.reset();
    Application::ResetForEngine();
    Screen::Reset();
    if (current_ == this) current_ = nullptr;
}

}  // namespace tf
