/*
 * Checks how held digit keys, the chosen speed and pausing together set the global time scale. The
 * tests queue key events, and the fixture's Frame feeds them to the input state before the world
 * updates, so a key takes effect a frame after it is pushed. Pause and the speed choice act
 * through direct calls, and their result is read at once.
 */
#include <gtest/gtest.h>

#include "engine/input/InputState.h"
#include "engine/scene/World.h"
#include "game/core/TimescaleManager.h"
#include "platform/Time.h"

using namespace rollway;

namespace {

class TimescaleManagerTest : public ::testing::Test {
protected:
    void SetUp() override { input::InputState::Current() = &keys; }
    // The input state is a member of the fixture, so the global pointer must not outlive it.
    void TearDown() override { input::InputState::Current() = nullptr; }
    void Key(KeyCode k, bool down) {
        keys.Push({down ? input::RawEvent::Kind::KeyDown : input::RawEvent::Kind::KeyUp, 0, {}, k});
    }
    void Frame() {
        // Has to come before the world's frame, or the manager would read the keys as they were a
        // frame ago.
        keys.BeginFrame();
        world.Frame(0.01f);
    }
    input::InputState keys;
    World world;
};

TEST_F(TimescaleManagerTest, StartsAtDefaultSpeedAndTheFirstHeldKeyWins) {
    Time::SetTimeScale(0.0f);  // whatever the previous scene left
    TimescaleManager& t = CreateObject("time").AddComponent<TimescaleManager>();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Key(KeyCode::Alpha3, true);
    // Pressed after 3 but still the winner: the digits are checked in a fixed order, not by the
    // time of the press. Letting go of 1 then gives 1.5, as 3 is still held.
    Key(KeyCode::Alpha1, true);
    Frame();
    EXPECT_EQ(Time::TimeScale(), 0.3f);
    Key(KeyCode::Alpha1, false);
    Frame();
    EXPECT_EQ(Time::TimeScale(), 1.5f);
    EXPECT_FALSE(t.Paused());
}

TEST_F(TimescaleManagerTest, KeysAreIgnoredWhilePausedAndUnpauseRestoresTheSpeed) {
    TimescaleManager& t = CreateObject("time").AddComponent<TimescaleManager>();
    Key(KeyCode::Alpha4, true);
    Frame();
    // The release is just queued; it is taken in while paused, so the speed of 3 set by this key
    // is what Unpause brings back.
    Key(KeyCode::Alpha4, false);
    t.Pause();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Key(KeyCode::Alpha2, true);
    Frame();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Key(KeyCode::Alpha2, false);
    Frame();
    t.Unpause();
    EXPECT_EQ(Time::TimeScale(), 3.0f);
}

// The speed button's choice holds whenever no digit key is: a held key wins while held,
// letting go returns to the choice, and a choice made while paused or while a key is held
// waits for the unpause or the release.
TEST_F(TimescaleManagerTest, HeldKeysOverrideTheChosenSpeedOnlyWhileHeld) {
    TimescaleManager& t = CreateObject("time").AddComponent<TimescaleManager>();
    t.SetChosenSpeed(2.0f);
    EXPECT_EQ(Time::TimeScale(), 2.0f);
    Key(KeyCode::Alpha1, true);
    Frame();
    EXPECT_EQ(Time::TimeScale(), 0.3f);
    t.SetChosenSpeed(3.0f);
    EXPECT_EQ(Time::TimeScale(), 0.3f) << "the held key keeps the speed";
    Key(KeyCode::Alpha1, false);
    Frame();
    EXPECT_EQ(Time::TimeScale(), 3.0f);
    // A further frame without keys must not fall back to the default speed.
    Frame();
    EXPECT_EQ(Time::TimeScale(), 3.0f);

    t.Pause();
    t.SetChosenSpeed(1.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Frame();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    t.Unpause();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(t.ChosenSpeed(), 1.0f);
}

}  // namespace
