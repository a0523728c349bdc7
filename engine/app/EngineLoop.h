// The frame loop and the engine state it owns. One Frame():
//   1. poll the platform: its pump, then focus, pause, quit, back  -> hooks.poll (input reads touches)
//   2. fixed steps of Time::fixedDeltaTime while game time is due: FixedUpdate, hooks.fixedStep
//      (the physics step and its trigger calls), routines waiting for a fixed step
//   3. Start of new behaviours, then Update                        -> hooks.update after them
//   4. routines resume, in the order they became due
//   5. tweens advance                                              -> hooks.tweens
//      animators advance and pose their skeletons                  -> hooks.animation
//   6. LateUpdate                                                  -> hooks.lateUpdate after it
//   7. cameras render                                              -> hooks.render
//   8. end of frame: routines waiting for it, the destroy queue    -> hooks.endOfFrame (scene bookkeeping)
// Between frames the platform waits for Application::targetFrameRate (windowed only): the platform
// calls Frame(), never the other way round.
//
// The loop owns one EngineState (engine/app/EngineState.h): time, behaviours, routines, the destroy
// queue and the scenes, then the modules (input, render, physics, tween, and UI, audio, animation,
// camera as they come), created in that order when the loop is made and torn down when it ends: the
// scenes' objects first, then the modules in reverse order, then the core. A module is a class with a
// constructor that attaches to hooks(); it is listed once with TF_ENGINE_MODULE(Type, ModuleOrder::X) in
// its .cpp, or made by one explicit Add<T>() call (EngineRunner's constructor). Find<T>() reads a
// module and never creates one, so the core never includes a module header.
#pragma once

#include "engine/core/Event.h"

#include <cstdint>
#include <memory>
#include <typeindex>
#include <vector>

namespace tf {

// Where frame time comes from: the real clock when windowed, a fixed step when headless.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds of real time since the previous call (the first call returns the first frame's time).
    virtual double NextFrameDelta() = 0;
    virtual double Now() const = 0;  // seconds since the clock started
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(double step = 1.0 / 60.0) : step_(step) {}
    double NextFrameDelta() override {
        now_ += step_;
        return step_;
    }
    double Now() const override { return now_; }
    void SetStep(double step) { step_ = step; }

private:
    double step_;
    double now_ = 0;
};

class RealClock final : public Clock {
public:
    RealClock();
    double NextFrameDelta() override;
    double Now() const override;

private:
    std::int64_t start_;
    double last_ = 0;
};

struct LoopHooks {
    Event<> poll;
    Event<> fixedStep;   // after FixedUpdate, each fixed step
    Event<> update;      // after every Update
    Event<> tweens;
    Event<> animation;   // after the tweens, before LateUpdate
    Event<> lateUpdate;  // after every LateUpdate
    Event<> render;
    Event<> endOfFrame;  // after end-of-frame routines and the destroy queue
};

// A module (service) of the engine: one instance per engine run, made when the run starts or by one
// explicit Add<T>(), destroyed when the engine shuts down (in reverse order of creation).
class EngineService {
public:
    virtual ~EngineService() = default;
};

// The fixed order in which the modules are made (and, reversed, torn down).
enum class ModuleOrder : int {
    Input = 100,
    Render = 200,
    Physics = 300,
    Tween = 400,
    UI = 500,
    Audio = 600,
    Animation = 700,
    Ragdoll = 750,
    Camera = 800,
};

class Platform;
struct EngineState;
struct AppEvent;

class EngineLoop {
public:
    // The platform outlives the loop (EngineRunner owns both).
    EngineLoop(std::unique_ptr<Clock> clock, Platform& platform);
    // A loop on a platform of its own with no OS behind it (NullPlatform).
    explicit EngineLoop(std::unique_ptr<Clock> clock);
    // The core alone, with none of the registered modules (tests of what runs without a module).
    struct CoreOnly {};
    EngineLoop(std::unique_ptr<Clock> clock, CoreOnly);
    ~EngineLoop();
    EngineLoop(const EngineLoop&) = delete;
    EngineLoop& operator=(const EngineLoop&) = delete;

    static EngineLoop* current() { return current_; }

    void Frame();
    LoopHooks& hooks() { return hooks_; }

    // "Something changed this frame": modules whose work is not seen in transforms, materials or
    // meshes (UI layout, input) say so, and an idle window skips the frames in which nothing did.
    // Reports between frames count for the next one.
    static void ReportChange() {
        if (current_) ++current_->changesReported_;
    }
    // How many reports there were so far (compare with the count seen at the last draw).
    std::uint64_t changesReported() const { return changesReported_; }
    Clock& clock() { return *clock_; }
    Platform& platform() { return *platform_; }
    EngineState& state() { return *state_; }

    // Platform events, delivered to the behaviours at once.
    void DeliverFocus(bool hasFocus);
    void DeliverPause(bool paused);
    // Starts the quit flow: Application::quitting, OnApplicationQuit on every live behaviour.
    void DeliverQuit();
    bool quitDelivered() const { return quitDelivered_; }

    // Makes module T now (it must not exist yet: a second Add returns the first with an error).
    template <class T, class... Args>
    T& Add(Args&&... args) {
        if (T* existing = Find<T>()) {
            DuplicateModule(typeid(T).name());
            return *existing;
        }
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AddModule(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    // Module T of this run, or nullptr; never creates one.
    template <class T>
    T* Find() {
        return static_cast<T*>(FindModule(std::type_index(typeid(T))));
    }
    using ModuleFactory = std::unique_ptr<EngineService> (*)();
    // Lists a module made at every engine start, in `order` (TF_ENGINE_MODULE does this).
    static void RegisterModule(std::type_index type, ModuleFactory make, ModuleOrder order);

    // Destroys every object of every scene and every service: the end of an engine run.
    void Shutdown();

    // Functions run when the engine shuts down (static state of templates, such as singletons).
    static void AtShutdown(void (*reset)());
    // Functions run once per engine run "before the first scene loads" (settings assets, auto-created
    // services). RunBootHooks() runs them by `order`, lowest first, then in registration order.
    static void AtBoot(void (*hook)(), int order = 0);
    void RunBootHooks();

private:
    void AddModule(std::type_index type, std::unique_ptr<EngineService> module);
    EngineService* FindModule(std::type_index type) const;
    static void DuplicateModule(const char* type);
    void DeliverAppEvents();
    void Start(bool withModules = true);

    static inline EngineLoop* current_ = nullptr;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Platform> ownedPlatform_;
    Platform* platform_;
    LoopHooks hooks_;
    std::unique_ptr<EngineState> state_;
    std::vector<AppEvent> appEvents_;
    bool quitDelivered_ = false;
    bool shutDown_ = false;
    std::uint64_t changesReported_ = 1;
};

namespace Engine {
// The running engine's module of type T, or nullptr (no engine, or no such module in this run).
template <class T>
T* Find() { return EngineLoop::current() ? EngineLoop::current()->Find<T>() : nullptr; }
inline bool IsRunning() { return EngineLoop::current() != nullptr; }
}  // namespace Engine

// Lists `Type` as a module made at every engine start, in the given ModuleOrder. In the module's .cpp.
#define TF_ENGINE_MODULE(Type, order)                                                                  \
    static const bool tf_module_registered_##Type = [] {                                               \
        ::tf::EngineLoop::RegisterModule(                                                              \
            std::type_index(typeid(Type)),                                                             \
            []() -> std::unique_ptr<::tf::EngineService> { return std::make_unique<Type>(); }, order); \
        return true;                                                                                   \
    }()

}  // namespace tf
