#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/World.h"
#include "platform/Time.h"

using namespace rollway;

namespace {

[[gnu::noinline]] std::uintptr_t StackAddress() {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

class Host : public Component {
public:
    ROLLWAY_COMPONENT(Host)
    std::vector<int> steps;
    Routine Scaled(float s) {
        steps.push_back(1);
        co_await WaitSeconds(s);
        steps.push_back(2);
    }
    Routine Real(float s) {
        co_await WaitRealSeconds(s);
        steps.push_back(3);
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            steps.push_back(10 + i);
        }
    }
    Routine Inner() {
        steps.push_back(20);
        co_await NextFrame();
        steps.push_back(21);
    }
    Routine Outer() {
        co_await Inner();
        steps.push_back(22);
    }
    Routine Physics() {
        co_await NextPhysicsStep();
        steps.push_back(30);
    }

    // Stack depth at chosen points, as distances from where the test stands.
    std::uintptr_t base = 0;
    std::vector<std::ptrdiff_t> depths;
    void NoteDepth() { depths.push_back(static_cast<std::ptrdiff_t>(base - StackAddress())); }

    // n routines deep, the innermost waits a frame.
    Routine Nested(int n) {
        if (n == 0) {
            NoteDepth();
            co_await NextFrame();
            NoteDepth();
        } else {
            co_await Nested(n - 1);
        }
    }
    Routine DeepChain(int n) {
        co_await Nested(n);
        NoteDepth();
        steps.push_back(40);
    }
    Routine Instant() { co_return; }
    Routine ManyInstantAwaits(int n) {
        for (int i = 0; i < n; ++i) co_await Instant();
        NoteDepth();
        steps.push_back(41);
    }
};

class RoutineTest : public ::testing::Test {
protected:
    World world;
    Host& host = CreateObject("host").AddComponent<Host>();
};

TEST_F(RoutineTest, StartRunsToFirstWait) {
    RoutineHandle h = host.StartRoutine(host.Scaled(1.0f));
    EXPECT_EQ(host.steps, (std::vector<int>{1}));
    EXPECT_TRUE(host.IsRoutineRunning(h));
}

TEST_F(RoutineTest, ScaledWaitsStandStillWhilePausedRealWaitsGoOn) {
    host.StartRoutine(host.Scaled(0.5f));
    host.StartRoutine(host.Real(0.5f));
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60.0f);
    EXPECT_EQ(host.steps, (std::vector<int>{1, 3}));
    Time::SetTimeScale(1.0f);
    for (int i = 0; i < 40; ++i) world.Frame(1.0f / 60.0f);
    EXPECT_EQ(host.steps, (std::vector<int>{1, 3, 2}));
}

TEST_F(RoutineTest, FrameWaitsResumeEveryFrameEvenWhilePaused) {
    Time::SetTimeScale(0.0f);
    host.StartRoutine(host.Frames(3));
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_EQ(host.steps, (std::vector<int>{10, 11}));
}

TEST_F(RoutineTest, ZeroSecondWaitResumesNextFrame) {
    host.StartRoutine(host.Scaled(0.0f));
    EXPECT_EQ(host.steps, (std::vector<int>{1}));
    world.Frame(0.01f);
    EXPECT_EQ(host.steps, (std::vector<int>{1, 2}));
}

TEST_F(RoutineTest, NestedRoutineRunsInsideAndOuterContinuesAfter) {
    RoutineHandle h = host.StartRoutine(host.Outer());
    EXPECT_EQ(host.steps, (std::vector<int>{20}));
    world.Frame(0.01f);
    EXPECT_EQ(host.steps, (std::vector<int>{20, 21, 22}));
    EXPECT_FALSE(host.IsRoutineRunning(h));
}

// Handing over between nested routines must not nest calls on the stack: neither going
// down a chain of 10,000 routines and back up, nor a loop of 100,000 awaits of routines
// that end at once. Each point is measured from the test's own frame; a stack that grew
// with the nesting would stand megabytes deep (or overflow).
TEST_F(RoutineTest, DeepNestingAndLongAwaitLoopsKeepTheStackFlat) {
    constexpr std::ptrdiff_t kFlat = 64 * 1024;
    host.base = StackAddress();
    RoutineHandle chain = host.StartRoutine(host.DeepChain(10000));
    RoutineHandle loop = host.StartRoutine(host.ManyInstantAwaits(100000));
    world.Frame(0.01f);
    EXPECT_FALSE(host.IsRoutineRunning(chain));
    EXPECT_FALSE(host.IsRoutineRunning(loop));
    EXPECT_EQ(host.steps, (std::vector<int>{41, 40}));
    // Innermost on the way down, the loop's end, innermost after its wait, the outermost
    // after the chain came back up.
    ASSERT_EQ(host.depths.size(), 4u);
    for (std::ptrdiff_t d : host.depths) EXPECT_LT(d, kFlat);
}

TEST_F(RoutineTest, StopDestroysTheWholeChain) {
    RoutineHandle h = host.StartRoutine(host.Outer());
    host.StopRoutine(h);
    world.Frame(0.01f);
    EXPECT_EQ(host.steps, (std::vector<int>{20}));
    EXPECT_EQ(world.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheOwnerStopsItsRoutines) {
    host.StartRoutine(host.Frames(5));
    world.Frame(0.01f);
    host.Object().SetActive(false);
    EXPECT_EQ(world.Routines().ActiveCount(), 0u);
    host.Object().SetActive(true);
    world.Frame(0.01f);
    EXPECT_EQ(host.steps, (std::vector<int>{10}));
    // An inactive owner refuses to start routines.
    host.Object().SetActive(false);
    EXPECT_FALSE(host.StartRoutine(host.Frames(1)).IsSet());
}

TEST_F(RoutineTest, PhysicsStepWaitResumesAfterTheNextStep) {
    host.StartRoutine(host.Physics());
    world.Frame(0.01f);  // no step yet (0.01 < 0.02)
    EXPECT_TRUE(host.steps.empty());
    world.Frame(0.01f);
    EXPECT_EQ(host.steps, (std::vector<int>{30}));
}

}  // namespace

namespace {

// A contact reported inside step k starts a wait that must skip the rest of step k and
// resume only after step k+1 (a die's guided roll gets its first spin one step after it
// lands, and its prediction counts on that).
TEST_F(RoutineTest, PhysicsStepWaitStartedInsideAStepResumesAfterTheFollowingStep) {
    int stepsRun = 0;
    world.Systems().physicsStep = [&](float) {
        ++stepsRun;
        if (stepsRun == 1) host.StartRoutine(host.Physics());
    };
    world.Frame(0.02f);
    EXPECT_TRUE(host.steps.empty()) << "resumed after the very step it started in";
    world.Frame(0.02f);
    EXPECT_EQ(stepsRun, 2);
    EXPECT_EQ(host.steps, (std::vector<int>{30}));
}

}  // namespace
