// The engine's list of live behaviours (enabled and active), kept in execution order, and the queue of
// behaviours waiting for Start. The frame loop drives the hooks through it.
#pragma once

#include "engine/object/Behaviour.h"

#include <cstdint>
#include <vector>

namespace tf {

// The runner's lists, owned by the engine state.
struct BehaviourRunnerState {
    std::vector<Behaviour*> live;     // execution order, then the order they became live
    std::vector<Behaviour*> toStart;  // removed ones are nulled in place (Behaviour::startIndex_)
    int iterating = 0;
    bool holes = false;
    std::uint64_t seq = 0;
};

class BehaviourRunner {
public:
    static void Bind(BehaviourRunnerState* state) { state_ = state; }

    static void Add(Behaviour* b);     // b became live
    static void Remove(Behaviour* b);  // b stopped being live

    static void RunStarts();
    static void RunUpdate();
    static void RunFixedUpdate();
    static void RunLateUpdate();
    // Calls hook on every live behaviour, in execution order.
    template <class F>
    static void ForEachLive(F&& hook) {
        Guard g;
        std::size_t n = list().size();
        for (std::size_t i = 0; i < n; ++i)
            if (Behaviour* b = list()[i]) hook(*b);
    }
    static std::size_t liveCount();

private:
    static inline BehaviourRunnerState* state_ = nullptr;
    static BehaviourRunnerState& S() { return *state_; }
    struct Guard {
        Guard();
        ~Guard();
    };
    static std::vector<Behaviour*>& list();
    static void Compact();
};

}  // namespace tf
