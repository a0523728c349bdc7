// The frame loop. One Frame():
//   1. poll the platform (touches, focus, pause, quit)            -> hooks.poll
//   2. fixed steps of Time::fixedDeltaTime while game time is due: FixedUpdate, hooks.fixedStep
//      (the physics step and its trigger calls), routines waiting for a fixed step
//   3. Start of new behaviours, then Update                        -> hooks.update after them
//   4. routines resume, in the order they became due
//   5. tweens advance                                              -> hooks.tweens
//      animators advance and pose their skeletons                  -> hooks.animation
//   6. LateUpdate                                                  -> hooks.lateUpdate after it
//   7. cameras render                                              -> hooks.render
//   8. end of frame: routines waiting for it, the destroy queue    -> hooks.endOfFrame (scene bookkeeping)
//   9. windowed only: wait for Application::targetFrameRate       -> hooks.pace
// Engine modules attach through these hooks and through Engine::Get<T>() services, so the core never
// includes a module header.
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
    Event<> pace;
};

// A service: one instance per engine run, created on first use, destroyed when the engine shuts down
// (in reverse order of creation).
class EngineService {
public:
    virtual ~EngineService() = default;
};

class EngineLoop {
public:
    explicit EngineLoop(std::unique_ptr<Clock> clock);
    ~EngineLoop();
    EngineLoop(const EngineLoop&) = delete;
    EngineLoop& operator=(const EngineLoop&) = delete;

    static EngineLoop* current() { return current_; }

    void Frame();
    LoopHooks& hooks() { return hooks_; }
    Clock& clock() { return *clock_; }

    // Platform events, delivered to the behaviours at once.
    void DeliverFocus(bool hasFocus);
    void DeliverPause(bool paused);
    // Starts the quit flow: Application::quitting, OnApplicationQuit on every live behaviour.
    void DeliverQuit();
    bool quitDelivered() const { return quitDelivered_; }

    template <class T>
    T& Get() {
        std::type_index key(typeid(T));
        for (auto& s : services_)
            if (s.key == key) return static_cast<T&>(*s.service);
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        services_.push_back({key, std::move(owned)});
        return ref;
    }
    template <class T>
    T* Find() {
        for (auto& s : services_)
            if (s.key == std::type_index(typeid(T))) return static_cast<T*>(s.service.get());
        return nullptr;
    }

    // Destroys every object of every scene and every service: the end of an engine run.
    void Shutdown();

    // Functions run when the engine shuts down (static state of templates, such as singletons).
    static void AtShutdown(void (*reset)());
    // Functions run once per engine run "before the first scene loads" (settings assets, auto-created
    // services). RunBootHooks() runs them by `order`, lowest first, then in registration order.
    static void AtBoot(void (*hook)(), int order = 0);
    void RunBootHooks();

private:
    struct ServiceSlot {
        std::type_index key;
        std::unique_ptr<EngineService> service;
    };
    static inline EngineLoop* current_ = nullptr;
    std::unique_ptr<Clock> clock_;
    LoopHooks hooks_;
    std::vector<ServiceSlot> services_;
    bool quitDelivered_ = false;
    bool shutDown_ = false;
};

namespace Engine {
// The running engine's service of type T (created on first use). There must be a running engine.
template <class T>
T& Get() { return EngineLoop::current()->Get<T>(); }
inline bool IsRunning() { return EngineLoop::current() != nullptr; }
}  // namespace Engine

}  // namespace tf
