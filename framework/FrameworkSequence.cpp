/*
 * Builds a chain of steps and starts it. Every insertion ends in Insert, which relinks the chain,
 * so that the end of the last step leads back to Stop through its Ended callback. Start runs just
 * the first step; later steps are reached through the nextHandler links. Two statics are shared by
 * all sequences: _lastSequence owns the current one, while _made watches those created so that
 * ResetForEngine can release them.
 */
#include "framework/FrameworkSequence.h"

#include "engine/app/EngineLoop.h"
#include "engine/core/Log.h"

#include <stdexcept>

namespace MorvalenFramework {

std::shared_ptr<FrameworkSequence> FrameworkSequence::Create(std::string_view name) {
    // The static initializer runs once per process, so repeated calls register ResetForEngine a
    // single time.
    static const bool hooked = (tf::EngineLoop::AtShutdown(&ResetForEngine), true);
    (void)hooked;

    // std::make_shared cannot reach the private constructor, hence the plain new.
    std::shared_ptr<FrameworkSequence> sequence(new FrameworkSequence(name.empty() ? "Default" : std::string(name)));
    if (std::shared_ptr<FrameworkSequence> previous = _lastSequence) {
        tf::Log::Warningf("[Framework] Interrupt previous sequence because another one has started, current = {}, "
                          "previous = {}",
                          sequence->_name, previous->_name);
        previous->Stop();
    }
    std::erase_if(_made, [](const std::weak_ptr<FrameworkSequence>& w) { return w.expired(); });
    _made.push_back(sequence);
    // Must come after previous->Stop(), which clears _lastSequence: assigned earlier, the new
    // sequence would be dropped from it at once.
    _lastSequence = sequence;
    return sequence;
}

void FrameworkSequence::Start() {
    if (_handlers.empty()) return;
    std::shared_ptr<FrameworkHandler> first = _handlers.front();
    // Set before Execute, so that the step already owns its sequence when it begins to wait and
    // the caller may let go of its own pointer.
    first->runningFor_ = shared_from_this();
    first->Execute();
}

std::shared_ptr<FrameworkSequence> FrameworkSequence::Next(std::shared_ptr<FrameworkHandler> handler) {
    return Insert(static_cast<int>(_handlers.size()), std::move(handler));
}

std::shared_ptr<FrameworkSequence> FrameworkSequence::Insert(int index, std::shared_ptr<FrameworkHandler> handler) {
    if (!handler) throw std::invalid_argument("FrameworkSequence: a handler cannot be empty");
    if (index < 0 || index > static_cast<int>(_handlers.size()))
        throw std::out_of_range("FrameworkSequence::Insert: index " + std::to_string(index) + " is outside 0.." +
                                std::to_string(_handlers.size()));
    _handlers.insert(_handlers.begin() + index, std::move(handler));
    Relink();
    return shared_from_this();
}

std::shared_ptr<FrameworkSequence> FrameworkSequence::InsertAfter(const std::type_info& type,
                                                                  std::shared_ptr<FrameworkHandler> handler) {
    int found = IndexOf(type);
    if (found < 0) {
        tf::Log::Error("[Framework] Cant insert handler because specified type is not found");
        return shared_from_this();
    }
    // A match in the last place works too: found 2 in a chain of 3 gives index 3, which Insert
    // takes as an append.
    return Insert(found + 1, std::move(handler));
}

std::shared_ptr<FrameworkSequence> FrameworkSequence::InsertBefore(const std::type_info& type,
                                                                   std::shared_ptr<FrameworkHandler> handler) {
    int found = IndexOf(type);
    if (found < 0) {
        tf::Log::Error("[Framework] Cant insert handler because specified type is not found");
        return shared_from_this();
    }
    return Insert(found, std::move(handler));
}

int FrameworkSequence::IndexOf(const std::type_info& type) const {
    for (std::size_t i = 0; i < _handlers.size(); ++i)
        if (typeid(*_handlers[i]) == type) return static_cast<int>(i);
    return -1;
}

void FrameworkSequence::Relink() {
    // The end callbacks hold the sequence weakly: a running step keeps it alive (runningFor_), and a
    // finished chain must not keep itself alive through its own steps.
    std::weak_ptr<FrameworkSequence> self = weak_from_this();
    for (std::size_t i = 0; i < _handlers.size(); ++i) {
        if (i + 1 < _handlers.size()) _handlers[i]->nextHandler = _handlers[i + 1];
        // Assigned anew for each step on every insertion, because a step that was last may now
        // have a successor.
        _handlers[i]->Ended = [self](bool hasNext) {
            if (hasNext) return;
            if (std::shared_ptr<FrameworkSequence> sequence = self.lock()) sequence->Stop();
        };
    }
}

void FrameworkSequence::Stop() {
    std::shared_ptr<FrameworkSequence> keep = shared_from_this();  // clearing LastSequence may drop the last owner
    End.Invoke();
    _lastSequence.reset();  // unconditionally: also when a newer sequence is current
}

// Breaks the ownership cycle of a waiting chain: the step holds the sequence through runningFor_,
// and the sequence holds the step in _handlers. The locked pointer keeps the sequence alive while
// its steps are walked.
void FrameworkSequence::ResetForEngine() {
    _lastSequence.reset();
    for (const std::weak_ptr<FrameworkSequence>& made : _made)
        if (std::shared_ptr<FrameworkSequence> sequence = made.lock())
            for (const std::shared_ptr<FrameworkHandler>& handler : sequence->_handlers) handler->runningFor_.reset();
    _made.clear();
}

}  // namespace MorvalenFramework
