// EventBus: one instance per event class, listeners in order, removal of the last match.
#include "MorvalenTools/core/EventBus.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace MorvalenTools::Core::DesignPatterns {
// The hub's binding is private; this reaches it to show what a second binding does.
struct EventBusHubAccess {
    template <class E>
    static E& Bind(EventBus::EventBusHub& hub) { return hub.Bind<E>(); }
};
}  // namespace MorvalenTools::Core::DesignPatterns

namespace EventBusTests {

using namespace MorvalenTools::Core::DesignPatterns;

// Each event is a class of its own, and that class selects the instance in a hub. The template
// arguments are the payload that Invoke takes; LevelWon carries none.
class LevelWon : public EventBus::EventBusAction<> {};
class Scored : public EventBus::EventBusAction<int> {};
class Renamed : public EventBus::EventBusAction<std::string> {};

// Keeps each payload in order of arrival, so a listener that runs twice shows up as a repeated
// entry.
struct Listener {
    std::vector<int> got;
    int won = 0;
    void OnScored(int points) { got.push_back(points); }
    void OnWon() { ++won; }
};

TEST(EventBus, KeepsOneInstancePerEventClass) {
    EXPECT_EQ(&EventBus::Get<Scored>(), &EventBus::Get<Scored>());
    // The two classes are unrelated, so their pointers can be compared only after a cast to void*.
    EXPECT_NE(static_cast<void*>(&EventBus::Get<Scored>()), static_cast<void*>(&EventBus::Get<LevelWon>()));

    // The tests below use a local hub as well, which keeps their listeners out of the shared
    // instances behind EventBus::Get.
    EventBus::EventBusHub hub;
    EXPECT_NE(&hub.Get<Scored>(), &EventBus::Get<Scored>()) << "a hub has its own instances";
    EXPECT_EQ(&hub.Get<Scored>(), &hub.Get<Scored>());
}

TEST(EventBus, InvokeCallsListenersInOrderWithThePayload) {
    EventBus::EventBusHub hub;
    hub.Get<Renamed>().Invoke("nobody listens");  // nothing happens

    std::vector<std::string> calls;
    auto& renamed = hub.Get<Renamed>();
    renamed.AddListener([&](std::string n) { calls.push_back("a:" + n); });
    renamed.AddListener([&](std::string n) { calls.push_back("b:" + n); });
    renamed.Invoke("Axe");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Axe", "b:Axe"}));
}

TEST(EventBus, AListenerAddedTwiceRunsTwiceAndOneRemovalLeavesOne) {
    EventBus::EventBusHub hub;
    Listener l;
    auto& scored = hub.Get<Scored>();
    // Adding the same object and method again is not merged: each call makes an entry of its own,
    // and each entry is one call per Invoke.
    scored.AddListener(&l, &Listener::OnScored);
    scored.AddListener(&l, &Listener::OnScored);
    scored.Invoke(5);
    EXPECT_EQ(l.got, (std::vector<int>{5, 5}));

    scored.RemoveListener(&l, &Listener::OnScored);
    scored.Invoke(7);
    EXPECT_EQ(l.got, (std::vector<int>{5, 5, 7}));

    // Same method, different object: a match needs both, so the subscription of l stays.
    Listener stranger;
    scored.RemoveListener(&stranger, &Listener::OnScored);  // not subscribed: nothing changes
    scored.Invoke(9);
    EXPECT_EQ(l.got.back(), 9);

    auto& won = hub.Get<LevelWon>();
    won.AddListener(&l, &Listener::OnWon);
    // A lambda has no object and method to be matched by, so it is removed through the token that
    // AddListener returns.
    tf::EventToken lambda = won.AddListener([&] { l.won += 10; });
    won.Invoke();
    won.RemoveListener(lambda);
    won.Invoke();
    // The first Invoke adds 1 and 10, the second, after the removal, adds 1: 12 in all.
    EXPECT_EQ(l.won, 12);

    won.RemoveAllListener();
    scored.RemoveAllListener();
    won.Invoke();
    scored.Invoke(1);
    EXPECT_EQ(l.won, 12);
    EXPECT_EQ(l.got.back(), 9);
}

TEST(EventBus, ListenersChangedDuringInvokeTakeEffectNextTime) {
    EventBus::EventBusHub hub;
    auto& won = hub.Get<LevelWon>();
    int late = 0;
    // The outer listener adds one more on every Invoke. The first adds one without running it, so
    // late stays 0; the second runs that one and adds another, which waits in turn, so late is 1
    // and not 2.
    won.AddListener([&] { won.AddListener([&] { ++late; }); });
    won.Invoke();
    EXPECT_EQ(late, 0);
    won.Invoke();
    EXPECT_EQ(late, 1);
}

TEST(EventBus, AThrowingListenerStopsTheRemainingOnes) {
    EventBus::EventBusHub hub;
    auto& won = hub.Get<LevelWon>();
    int after = 0;
    won.AddListener([] { throw std::runtime_error("listener failed"); });
    won.AddListener([&] { ++after; });
    // The exception leaves Invoke and reaches the caller, so listeners further down the list are
    // not called.
    EXPECT_THROW(won.Invoke(), std::runtime_error);
    EXPECT_EQ(after, 0);
}

TEST(EventBus, BindingARegisteredClassAgainLogsAnErrorAndKeepsTheInstance) {
    EventBus::EventBusHub hub;
    Scored& first = hub.Get<Scored>();
    // Starts after the first binding, so it holds only what the second one logs.
    tf::LogCapture log;
    Scored& again = EventBusHubAccess::Bind<Scored>(hub);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(log.Texts(tf::LogLevel::Error),
              (std::vector<std::string>{"EventBusAction already registered for type EventBusTests.Scored"}));
}

}  // namespace EventBusTests
