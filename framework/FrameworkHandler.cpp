#include "framework/FrameworkHandler.h"

namespace MorvalenFramework {

void FrameworkHandler::Continue() {
    // A pending callback may have held the last reference to this step.
    std::shared_ptr<FrameworkHandler> self = weak_from_this().lock();
    std::shared_ptr<void> sequence = std::move(runningFor_);
    std::shared_ptr<FrameworkHandler> next = nextHandler;
    if (next) {
        next->runningFor_ = sequence;
        next->Execute();
    }
    if (Ended) {
        auto ended = Ended;  // the callback may relink this handler while it runs
        ended(next != nullptr);
    }
}

void FrameworkHandler::Interrupt() {
    std::shared_ptr<FrameworkHandler> self = weak_from_this().lock();
    std::shared_ptr<void> sequence = std::move(runningFor_);
    if (Ended) {
        auto ended = Ended;
        ended(false);
    }
}

}  // namespace MorvalenFramework
