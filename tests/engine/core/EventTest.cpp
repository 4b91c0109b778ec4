#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Event.h"
#if !defined(__SANITIZE_ADDRESS__)
#include "CountingAllocator.h"
#endif

using namespace rollway;

TEST(EventTest, FiresInSubscriptionOrderOverTheListAsItWasWhenFiringBegan) {
    Event<int> e;
    std::vector<std::string> calls;
    EventConnection second;
    e.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        second.Disconnect();                                   // removed during the firing...
        e.Subscribe([&](int) { calls.push_back("late"); });    // ...and one added
    });
    second = e.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    e.Subscribe([&](int v) { calls.push_back("third " + std::to_string(v)); });

    e.Fire(1);
    // The firing in progress is not disturbed; the changes count from the next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "third 1"}));
    calls.clear();
    e.Fire(2);
    EXPECT_EQ(calls[0], "first 2");
    EXPECT_EQ(calls[1], "third 2");
    EXPECT_EQ(calls[2], "late");
}

TEST(EventTest, NestedFiringRunsToCompletionInPlace) {
    Event<> outer, inner;
    std::vector<int> order;
    inner.Subscribe([&] { order.push_back(2); });
    outer.Subscribe([&] { order.push_back(1); inner.Fire(); order.push_back(3); });
    outer.Subscribe([&] { order.push_back(4); });
    outer.Fire();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(EventTest, ConnectionOutlivingItsEventDisconnectsSafely) {
    EventConnection c;
    {
        Event<> e;
        c = e.Subscribe([] {});
        EXPECT_TRUE(c.Connected());
    }
    EXPECT_FALSE(c.Connected());
    c.Disconnect();
}

#if !defined(__SANITIZE_ADDRESS__)
// Listeners that leave while the event fires (towers forgetting a unit as it dies), life
// after life: with room reserved, not even the first life allocates.
TEST(EventTest, LeavingDuringAFiringTakesNoMemoryInSteadyState) {
    Event<int> died;
    EventConnection first, second;
    int calls = 0;
    auto oneLife = [&] {
        first = died.Subscribe([&](int) { ++calls; first.Disconnect(); });
        second = died.Subscribe([&](int) { ++calls; second.Disconnect(); });
        died.Fire(1);
    };
    died.Reserve(4);
    g_allocations = 0;
    g_counting = true;
    for (int life = 0; life < 10; ++life) oneLife();
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_EQ(calls, 20);
    EXPECT_FALSE(died.HasSubscribers());
}
#endif
