/*
 * Checks the subscriber list of Event: the order of calls, removal by object and method or by
 * token, and what happens when subscribers change the list during a call. Each test lets its
 * subscribers write to local variables and compares those after Invoke.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tf {
namespace {

struct Counter {
    std::vector<std::string>* log;
    std::string name;
    void On(int v) { log->push_back(name + std::to_string(v)); }
    void Other(int v) { log->push_back(name + "other" + std::to_string(v)); }
};

TEST(EventTest, InvokesInSubscriptionOrderAndRemovesTheLastMatch) {
    std::vector<std::string> log;
    Counter a{&log, "a"}, b{&log, "b"};
    Event<int> e;
    e.Add(&a, &Counter::On);
    e.Add(&b, &Counter::On);
    e.Add(&a, &Counter::On);
    e.Add(&a, &Counter::Other);
    // Two entries match, and the later one goes. Removing the first instead would leave "b1",
    // "a1", "aother1".
    EXPECT_TRUE(e.Remove(&a, &Counter::On));
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "aother1"}));
    EXPECT_FALSE(e.Remove(&b, &Counter::Other));
}

TEST(EventTest, LambdasAreRemovedByToken) {
    int calls = 0;
    Event<> e;
    EventToken t = e.Add([&] { calls++; });
    e.Add([&] { calls += 10; });
    e.Invoke();
    EXPECT_TRUE(e.Remove(t));
    EXPECT_FALSE(e.Remove(t));
    e.Invoke();
    // Both lambdas run the first time (1 + 10), only the second one after the removal (10).
    EXPECT_EQ(calls, 21);
}

TEST(EventTest, ChangesDuringInvokeTakeEffectFromTheNextCall) {
    Event<> e;
    std::vector<int> order;
    EventToken second = 0;
    e.Add([&] {
        order.push_back(1);
        // Captured by reference, because the token is assigned only after this lambda has been
        // added.
        e.Remove(second);
        e.Add([&] { order.push_back(3); });
    });
    second = e.Add([&] { order.push_back(2); });
    e.Invoke();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    order.clear();
    e.Invoke();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST(EventTest, TakeAllEmptiesBeforeSubscribersRun) {
    Event<int&> once;
    int seen = 0;
    once.Add([&](int& v) {
        seen += v;
        EXPECT_TRUE(once.empty());
        once.Add([&](int&) { seen += 100; });  // a subscriber for the next time
    });
    int v = 5;
    // The taken subscribers run apart from the event, so the one added meanwhile waits in it: seen
    // is 5, not 105.
    once.TakeAll().Invoke(v);
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(once.size(), 1u);
}

}  // namespace
}  // namespace tf
