#include "MorvalenTools/core/SingletonAutoInitialize.h"

// The toolkit's own auto-created class: included here so that it is on the list whenever the start-up
// that calls InitializeAll() is linked, even though nothing else refers to it.
#include "MorvalenTools/core/StateMachineUpdater.h"

#include "engine/app/EngineLoop.h"

#include <algorithm>

namespace MorvalenTools::Core::DesignPatterns {
namespace {
std::vector<SingletonAutoInitializeBase::Entry>& List() {
    static std::vector<SingletonAutoInitializeBase::Entry> list;
    return list;
}
}  // namespace

bool SingletonAutoInitializeBase::Add(const Entry& entry) {
    tf::EngineLoop::AtBoot(&SingletonAutoInitializeBase::InitializeAll);  // after the settings assets
    auto& list = List();
    for (const Entry& e : list)
        if (e.type == entry.type) return true;
    list.push_back(entry);
    return true;
}

const std::vector<SingletonAutoInitializeBase::Entry>& SingletonAutoInitializeBase::Registered() { return List(); }

void SingletonAutoInitializeBase::InitializeAll() {
    // Registration order depends on the link; creation order must not.
    std::vector<Entry> order = List();
    std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        if (a.executionOrder != b.executionOrder) return a.executionOrder < b.executionOrder;
        return a.fullName() < b.fullName();
    });
    for (const Entry& e : order)
        if (!e.exists()) e.create();
}

}  // namespace MorvalenTools::Core::DesignPatterns
