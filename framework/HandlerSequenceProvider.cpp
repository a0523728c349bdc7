#include "framework/HandlerSequenceProvider.h"

#include "engine/core/Log.h"

namespace MorvalenFramework {

namespace {
// A program without the level flow still gets a sequence (an empty one), and says why.
std::shared_ptr<FrameworkSequence> Build(HandlerSequenceProvider::Builder builder, const char* name) {
    if (builder) return builder();
    tf::Log::Errorf("[Framework] No level flow registered for {}", name);
    return FrameworkSequence::Create(name);
}
}  // namespace

std::shared_ptr<FrameworkSequence> HandlerSequenceProvider::MainSequence() { return Build(_main, MAIN_SEQUENCE); }

std::shared_ptr<FrameworkSequence> HandlerSequenceProvider::GetReloadLevelSequence() {
    return Build(_reload, RELOAD_MAIN);
}

}  // namespace MorvalenFramework
