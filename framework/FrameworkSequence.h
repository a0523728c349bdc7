// FrameworkSequence: a named chain of FrameworkHandler steps. Only one sequence is current
// (LastSequence): creating a sequence interrupts the current one, which raises its End and stops being
// current, but its running step still finishes the old chain later.
//   FrameworkSequence::Create("MainSequence")->Next(load)->Next(setup)->Start();
// A sequence stops when its last step continues or any step interrupts; it raises End and clears
// LastSequence, whichever sequence that then is.
#pragma once

#include "engine/core/Event.h"
#include "framework/FrameworkHandler.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace MorvalenFramework {

class FrameworkSequence : public std::enable_shared_from_this<FrameworkSequence> {
public:
    // With false, a new sequence always interrupts the current one.
    static constexpr bool ALLOW_MULTIPLE_SEQUENCE = false;

    // Constructs a sequence (named "Default" when the name is empty) and makes it the current one,
    // interrupting the sequence that was current.
    static std::shared_ptr<FrameworkSequence> Create(std::string_view name = {});

    FrameworkSequence(const FrameworkSequence&) = delete;
    FrameworkSequence& operator=(const FrameworkSequence&) = delete;

    const std::string& Name() const { return _name; }
    // Raised when the sequence stops.
    tf::Event<> End;
    // The most recently constructed sequence that has not stopped since; empty when none.
    static const std::shared_ptr<FrameworkSequence>& LastSequence() { return _lastSequence; }

    // Runs the first step; nothing when there is none.
    void Start();
    // Appends a step. Each of these returns the sequence, so one expression builds the whole chain.
    std::shared_ptr<FrameworkSequence> Next(std::shared_ptr<FrameworkHandler> handler);
    // Inserts at index (0 = first, count = append); throws std::out_of_range outside 0..count.
    std::shared_ptr<FrameworkSequence> Insert(int index, std::shared_ptr<FrameworkHandler> handler);
    // Inserts right after / at the place of the first step whose exact class is `type` (a subclass
    // does not match); logs an error and changes nothing when there is none.
    std::shared_ptr<FrameworkSequence> InsertAfter(const std::type_info& type, std::shared_ptr<FrameworkHandler> handler);
    std::shared_ptr<FrameworkSequence> InsertBefore(const std::type_info& type, std::shared_ptr<FrameworkHandler> handler);
    template <class H>
    std::shared_ptr<FrameworkSequence> InsertAfter(std::shared_ptr<FrameworkHandler> handler) {
        return InsertAfter(typeid(H), std::move(handler));
    }
    template <class H>
    std::shared_ptr<FrameworkSequence> InsertBefore(std::shared_ptr<FrameworkHandler> handler) {
        return InsertBefore(typeid(H), std::move(handler));
    }

    const std::vector<std::shared_ptr<FrameworkHandler>>& Handlers() const { return _handlers; }

private:
    explicit FrameworkSequence(std::string name) : _name(std::move(name)) {}
    void Relink();
    void Stop();
    int IndexOf(const std::type_info& type) const;
    static void ResetForEngine();

    std::vector<std::shared_ptr<FrameworkHandler>> _handlers;
    std::string _name;
    static inline std::shared_ptr<FrameworkSequence> _lastSequence;
    // Every sequence made in this run, so that the end of the run can free chains still waiting (a
    // waiting step keeps its sequence alive, and the sequence keeps its steps).
    static inline std::vector<std::weak_ptr<FrameworkSequence>> _made;
};

}  // namespace MorvalenFramework
