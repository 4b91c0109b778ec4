/*
 * Checks how a restartable coroutine wrapper starts, stops and reports its end. The fixture's
 * routine runs Counter::Count, which records its value inside Start and the negated value a frame
 * later, so the contents of seen show how far each run got. Finished is counted next to
 * IsProcessing because the two part ways when the owner is deactivated: the run is gone, yet the
 * wrapper still counts as processing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/World.h"
#include "game/core/CustomCoroutine.h"

using namespace rollway;

namespace {

class Counter : public Component {
public:
    ROLLWAY_COMPONENT(Counter)
    std::vector<int> seen;
    Routine Count(int value) {
        seen.push_back(value);
        co_await NextFrame();
        seen.push_back(-value);
    }
    Routine Instant() { co_return; }
};

class CustomCoroutineTest : public ::testing::Test {
protected:
    World world;
    // Must stay above routine, which takes the address of owner while the fixture is being built.
    Counter& owner = CreateObject("owner").AddComponent<Counter>();
    CustomCoroutine<int> routine{&owner, [this](int v) { return owner.Count(v); }};
    int finished = 0;
    void SetUp() override {
        routine.Finished.Subscribe([this] { ++finished; });
    }
};

TEST_F(CustomCoroutineTest, StopWithoutStartDoesNothing) {
    routine.Stop();
    EXPECT_FALSE(routine.IsProcessing());
    world.Frame(0.01f);
    EXPECT_EQ(finished, 0);
}

TEST_F(CustomCoroutineTest, TwoStartsInOneFrameLeaveOneCopyWithTheSecondArguments) {
    routine.Start(1);
    routine.Start(2);
    EXPECT_TRUE(routine.IsProcessing());
    // Both starts have already run up to their co_await, giving 1 and 2. The second start dropped
    // the first run, so this frame adds -2 and no -1.
    world.Frame(0.01f);
    world.Frame(0.01f);
    EXPECT_EQ(owner.seen, (std::vector<int>{1, 2, -2}));
    EXPECT_EQ(finished, 1);  // the restarted copy never reports an end
    EXPECT_FALSE(routine.IsProcessing());
    EXPECT_EQ(world.Routines().ActiveCount(), 0u);
}

TEST_F(CustomCoroutineTest, StopClearsAtOnceAndFinishedNeverComes) {
    routine.Start(5);
    routine.Stop();
    EXPECT_FALSE(routine.IsProcessing());
    world.Frame(0.01f);
    world.Frame(0.01f);
    EXPECT_EQ(owner.seen, (std::vector<int>{5}));
    EXPECT_EQ(finished, 0);
}

TEST_F(CustomCoroutineTest, DeactivatedOwnerKillsTheRoutineWithoutFinishedAndStaysProcessing) {
    routine.Start(3);
    owner.Object().SetActive(false);
    owner.Object().SetActive(true);
    // Deactivation destroyed the suspended run and activation doesn't resume it, so this frame
    // brings no end.
    world.Frame(0.01f);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(routine.IsProcessing());
    routine.Start(4);  // a new start recovers
    world.Frame(0.01f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(routine.IsProcessing());
}

TEST_F(CustomCoroutineTest, RoutineEndingAtOnceFinishesInsideStart) {
    CustomCoroutine<> instant(&owner, [this] { return owner.Instant(); });
    int done = 0;
    instant.Finished.Subscribe([&] { ++done; });
    instant.Start();
    // No frame has run: without a co_await the routine ends, and is reported, before Start
    // returns.
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(instant.IsProcessing());
}

TEST(CustomCoroutineArity, CarriesUpToFiveArguments) {
    World world;
    struct Five : Component {
        ROLLWAY_COMPONENT(Five)
        int sum = 0;
        Routine Add(int a, int b, int c, int d, int e) {
            sum = a + b + c + d + e;
            co_return;
        }
    };
    Five& f = CreateObject("f").AddComponent<Five>();
    CustomCoroutine<int, int, int, int, int> r(&f, [&f](int a, int b, int c, int d, int e) { return f.Add(a, b, c, d, e); });
    r.Start(1, 2, 3, 4, 5);
    EXPECT_EQ(f.sum, 15);
}

}  // namespace
