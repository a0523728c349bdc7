#include "engine/object/BehaviourRunner.h"

#include <algorithm>

namespace tf {
void BehaviourRunner::Compact() {
    auto& s = S();
    if (s.iterating || !s.holes) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < s.live.size(); ++r) {
        Behaviour* b = s.live[r];
        if (!b) continue;
        s.live[w] = b;
        w++;
    }
    s.live.resize(w);
    for (std::size_t i = 0; i < w; ++i) s.live[i]->runIndex_ = static_cast<int>(i);
    s.holes = false;
}

// Removal leaves a hole; holes are closed before the next pass, never during one.
BehaviourRunner::Guard::Guard() {
    Compact();
    S().iterating++;
}
BehaviourRunner::Guard::~Guard() { S().iterating--; }

std::vector<Behaviour*>& BehaviourRunner::list() { return S().live; }
std::size_t BehaviourRunner::liveCount() {
    if (!state_) return 0;
    std::size_t n = 0;
    for (auto* b : S().live) n += b != nullptr;
    return n;
}

void BehaviourRunner::Add(Behaviour* b) {
    if (!state_) return;  // no engine: nothing runs
    auto& s = S();
    b->runSeq_ = ++s.seq;
    int order = b->traits_.executionOrder;
    if (s.live.empty() || s.iterating || (s.live.back() && s.live.back()->traits_.executionOrder <= order)) {
        // Appending keeps the order right in the common case; while iterating, a later order fix-up is
        // not worth it for behaviours whose first Update is next frame anyway.
        b->runIndex_ = static_cast<int>(s.live.size());
        s.live.push_back(b);
    } else {
        Compact();
        auto it = std::upper_bound(s.live.begin(), s.live.end(), order,
                                   [](int o, Behaviour* x) { return o < x->traits_.executionOrder; });
        s.live.insert(it, b);
        s.holes = true;  // renumber on the next compaction
        Compact();
    }
    if (!b->started_) {
        b->startIndex_ = static_cast<int>(s.toStart.size());
        s.toStart.push_back(b);
    }
}

void BehaviourRunner::Remove(Behaviour* b) {
    if (!state_) return;
    auto& s = S();
    int i = b->runIndex_;
    if (i >= 0 && i < static_cast<int>(s.live.size()) && s.live[static_cast<std::size_t>(i)] == b) {
        s.live[static_cast<std::size_t>(i)] = nullptr;
        s.holes = true;
    }
    b->runIndex_ = -1;
    // O(1): the queue slot is known; destroying many unstarted behaviours stays linear.
    const int j = b->startIndex_;
    if (j >= 0 && j < static_cast<int>(s.toStart.size()) && s.toStart[static_cast<std::size_t>(j)] == b)
        s.toStart[static_cast<std::size_t>(j)] = nullptr;
    b->startIndex_ = -1;
}

void BehaviourRunner::RunStarts() {
    auto& s = S();
    if (s.toStart.empty()) return;
    std::stable_sort(s.toStart.begin(), s.toStart.end(), [](Behaviour* a, Behaviour* b) {
        int oa = a ? a->traits().executionOrder : 0, ob = b ? b->traits().executionOrder : 0;
        return oa < ob;
    });
    for (std::size_t i = 0; i < s.toStart.size(); ++i)
        if (Behaviour* b = s.toStart[i]) b->startIndex_ = static_cast<int>(i);
    // Index loop: a Start may add behaviours (started in this pass too) or destroy queued ones (nulled).
    for (std::size_t i = 0; i < s.toStart.size(); ++i) {
        Behaviour* b = s.toStart[i];
        if (!b) continue;
        b->startIndex_ = -1;
        if (b->started_ || !b->live_) continue;
        b->started_ = true;
        b->Start();
    }
    for (Behaviour* b : s.toStart)
        if (b) b->startIndex_ = -1;
    s.toStart.clear();
}

void BehaviourRunner::RunUpdate() {
    Guard g;  // closes holes first
    auto& live = S().live;
    std::size_t n = live.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = live[i];
        if (b && b->traits_.hasUpdate && b->started_) b->Update();
    }
}

void BehaviourRunner::RunFixedUpdate() {
    Guard g;
    auto& live = S().live;
    std::size_t n = live.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = live[i];
        if (b && b->traits_.hasFixedUpdate && b->started_) b->FixedUpdate();
    }
}

void BehaviourRunner::RunLateUpdate() {
    Guard g;
    auto& live = S().live;
    std::size_t n = live.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = live[i];
        if (b && b->traits_.hasLateUpdate && b->started_) b->LateUpdate();
    }
}

}  // namespace tf
