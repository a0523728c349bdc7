/*
 * Keeps one process-wide list of holder addresses, compared but never dereferenced, in which a
 * holder appears at most once, so one Wake undoes repeated Rests.
 */
#include "engine/app/FrameGovernor.h"

#include "engine/app/EngineLoop.h"

#include <algorithm>

namespace tf {

std::vector<const void*>& FrameGovernor::holders() {
    static std::vector<const void*> v;
    return v;
}

void FrameGovernor::Rest(const void* holder) {
    auto& h = holders();
    if (holder && std::find(h.begin(), h.end(), holder) == h.end()) h.push_back(holder);
    EngineLoop::AtShutdown(&FrameGovernor::Reset);
}

void FrameGovernor::Wake(const void* holder) { std::erase(holders(), holder); }

}  // namespace tf
