// FrameworkHandler: one step of a FrameworkSequence. Execute() does the step's work and must call
// Continue() exactly once when the step is complete, at once or later from a callback it registered
// (capture the handler's shared_ptr in that callback so the step outlives the caller).
// Continue() starts the successor before telling the sequence that this step ended, so handlers that
// continue at once nest: the last one's end runs first.
#pragma once

#include <functional>
#include <memory>

namespace MorvalenFramework {

class FrameworkSequence;

class FrameworkHandler : public std::enable_shared_from_this<FrameworkHandler> {
public:
    virtual ~FrameworkHandler() = default;
    FrameworkHandler(const FrameworkHandler&) = delete;
    FrameworkHandler& operator=(const FrameworkHandler&) = delete;

    // The step's work; ends with Continue() (or Interrupt()).
    virtual void Execute() = 0;

    void SetNext(std::shared_ptr<FrameworkHandler> next) { nextHandler = std::move(next); }
    // Runs the successor, if any, then reports the end with whether a successor was started.
    void Continue();
    // Ends the sequence here: reports the end with no successor, and starts none.
    void Interrupt();
    // For a step that will never continue (its wait was taken over by a newer step): lets go of the
    // sequence it kept alive, reporting nothing.
    void Abandon() { runningFor_.reset(); }

    // Set by the owning sequence.
    std::shared_ptr<FrameworkHandler> nextHandler;
    std::function<void(bool hasNext)> Ended;

protected:
    FrameworkHandler() = default;

private:
    friend class FrameworkSequence;
    // While this step runs it keeps the sequence that started it alive, so a step still waiting when
    // its sequence was interrupted can finish the old chain. Released when the step continues.
    std::shared_ptr<void> runningFor_;
};

}  // namespace MorvalenFramework
