// The bot's finger reaches the game the way a touch screen's does: queued raw events
// that the next frame's input turns into touches; and the --levels flag it is run with.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/input/InputState.h"
#include "game/autoplay/FingerGestures.h"

namespace rollway {
namespace {

// The gestures are handed no input state, so the fixture publishes its own as the current one for
// their events to arrive in. It is withdrawn again before the state is destroyed.
class FingerGesturesTest : public ::testing::Test {
protected:
    void SetUp() override { input::InputState::Current() = &state; }
    void TearDown() override { input::InputState::Current() = nullptr; }
    // One frame: the bot plays its next event, then the frame after applies it.
    Touch Frame() {
        finger.Play();
        state.BeginFrame();
        // With no touch to report, a made-up one with finger -1 is returned, so a missing event
        // fails the comparison instead of indexing an empty list.
        return state.Touches().empty() ? Touch{-1, {}, {}, TouchPhase::Canceled} : state.Touches()[0];
    }
    input::InputState state;
    autoplay::FingerGestures finger;
};

TEST_F(FingerGesturesTest, AStrokeArrivesAsBeganMovesAndEndedOneFrameEach) {
    finger.Stroke({{100, 900}, {100, 880}, {104, 860}});
    EXPECT_TRUE(finger.Busy());
    // Three points make four events: a press at the first, a move to each of the others, and a
    // lift at the last point.
    const struct {
        TouchPhase phase;
        Vector2 at;
    } expected[] = {{TouchPhase::Began, {100, 900}},
                    {TouchPhase::Moved, {100, 880}},
                    {TouchPhase::Moved, {104, 860}},
                    {TouchPhase::Ended, {104, 860}}};
    for (const auto& e : expected) {
        const Touch t = Frame();
        EXPECT_EQ(t.phase, e.phase);
        EXPECT_EQ(t.fingerId, autoplay::FingerGestures::kFinger);
        EXPECT_EQ(t.position.x, e.at.x);
        EXPECT_EQ(t.position.y, e.at.y);
    }
    // The stroke is over as soon as its lift has been played, which happened in the fourth frame.
    EXPECT_FALSE(finger.Busy());
    // The ended touch is visible for one frame only; the next one must drop it.
    state.BeginFrame();
    EXPECT_TRUE(state.Touches().empty());
}

TEST_F(FingerGesturesTest, AHeldTapStaysDownAndAnAbortLiftsTheFinger) {
    finger.Tap({300, 400}, 3);
    // A tap held for 3 frames is down for one Began and two Stationary frames, and ends in the
    // fourth.
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Stationary, TouchPhase::Ended};
    for (const TouchPhase phase : phases) EXPECT_EQ(Frame().phase, phase);

    // One frame is played, so the finger is down with two points still to go when the abort comes.
    finger.Stroke({{10, 10}, {20, 20}, {30, 30}});
    EXPECT_EQ(Frame().phase, TouchPhase::Began);
    EXPECT_TRUE(finger.FingerIsDown());
    finger.Abort();
    EXPECT_FALSE(finger.Busy());
    // Play() is not called here: the abort itself must have queued the lift, or the finger would
    // stay down.
    state.BeginFrame();
    ASSERT_EQ(state.Touches().size(), 1u);
    EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Ended);
}

TEST(AutoplayCommandLineTest, LevelsNeedsAutoplayAndAWholeNumberFromOne) {
    // Puts the program name in front, where argv has it. The arguments are taken by value, so the
    // table below stays unchanged.
    auto parse = [](std::vector<const char*> args, app::Options& o, std::string& error) {
        args.insert(args.begin(), "rollway");
        return app::ParseCommandLine(static_cast<int>(args.size()), args.data(), o, error);
    };
    app::Options o;
    std::string error;
    ASSERT_TRUE(parse({"--headless", "--autoplay", "--levels", "3"}, o, error)) << error;
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.levels, 3);
    // The options object still holds 3 levels from the parse above, so this also shows that
    // parsing starts from fresh values.
    ASSERT_TRUE(parse({"--autoplay"}, o, error));
    EXPECT_FALSE(o.levels.has_value());

    // Covers zero, text, a negative number, one too large for a 32-bit int, a missing value, and
    // the flag without autoplay.
    const std::pair<std::vector<const char*>, const char*> bad[] = {
        {{"--autoplay", "--levels", "0"}, "--levels needs a number of levels"},
        {{"--autoplay", "--levels", "x"}, "--levels needs a number of levels"},
        {{"--autoplay", "--levels", "-2"}, "--levels needs a number of levels"},
        {{"--autoplay", "--levels", "99999999999"}, "--levels needs a number of levels"},
        {{"--autoplay", "--levels"}, "--levels needs a value"},
        {{"--levels", "2"}, "needs --autoplay"},
    };
    for (const auto& [args, expected] : bad) {
        EXPECT_FALSE(parse(args, o, error)) << expected;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        // The message must stay on a single line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace rollway
