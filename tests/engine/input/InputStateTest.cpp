/*
 * Checks the touches and keys that InputState reports, first from raw events pushed by hand, then
 * from events that a ScriptedInput reads out of JSON. The order is the same throughout: push
 * events or call Feed, call BeginFrame, then read the state, because BeginFrame is what turns
 * queued events into phases and key states. The script tests also cover when an event falls due,
 * by frame or by time, and the message given for a malformed script.
 */
#include <gtest/gtest.h>

#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"

using namespace rollway;
using namespace rollway::input;

namespace {

// A finger event has no key, so KeyCode::Count fills that place.
RawEvent Finger(RawEvent::Kind kind, int finger, float x, float y) { return {kind, finger, {x, y}, KeyCode::Count}; }

TEST(InputStateTest, TouchRunsThroughItsPhasesInBeginOrder) {
    InputState s;
    s.Push(Finger(RawEvent::Kind::FingerDown, 3, 10, 10));
    s.BeginFrame();
    ASSERT_EQ(s.Touches().size(), 1u);
    EXPECT_EQ(s.Touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(s.Touches()[0].fingerId, 3);
    // A frame without new events still moves the touch on: Began lasts one frame and becomes
    // Stationary.
    s.BeginFrame();
    EXPECT_EQ(s.Touches()[0].phase, TouchPhase::Stationary);
    s.Push(Finger(RawEvent::Kind::FingerDown, 1, 50, 50));
    s.Push(Finger(RawEvent::Kind::FingerMove, 3, 20, 15));
    // Finger 3 moved from (10, 10) to (20, 15), which gives the delta (10, 5). It keeps index 0
    // although finger 1 has the lower id and its event was pushed first.
    s.BeginFrame();
    ASSERT_EQ(s.Touches().size(), 2u);
    EXPECT_EQ(s.Touches()[0].fingerId, 3);  // the oldest touch comes first
    EXPECT_EQ(s.Touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(s.Touches()[0].deltaPosition, (Vector2{10, 5}));
    EXPECT_EQ(s.Touches()[1].phase, TouchPhase::Began);
    s.Push(Finger(RawEvent::Kind::FingerUp, 3, 20, 15));
    s.Push(Finger(RawEvent::Kind::FingerCancel, 1, 50, 50));
    s.BeginFrame();
    EXPECT_EQ(s.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(s.Touches()[1].phase, TouchPhase::Canceled);
    // Ended and Canceled touches stay listed for one frame so that their phase can be read; this
    // call drops them.
    s.BeginFrame();
    EXPECT_TRUE(s.Touches().empty());
}

TEST(InputStateTest, TapWithinOneFrameIsBeganThenEnded) {
    InputState s;
    s.Push(Finger(RawEvent::Kind::FingerDown, 0, 5, 5));
    // Both events arrive before one BeginFrame. The release is held over to the next frame, so
    // code that looks once a frame sees Began and then Ended and does not miss the tap.
    s.Push(Finger(RawEvent::Kind::FingerUp, 0, 6, 5));
    s.BeginFrame();
    ASSERT_EQ(s.Touches().size(), 1u);
    EXPECT_EQ(s.Touches()[0].phase, TouchPhase::Began);
    s.BeginFrame();
    ASSERT_EQ(s.Touches().size(), 1u);
    EXPECT_EQ(s.Touches()[0].phase, TouchPhase::Ended);
    s.BeginFrame();
    EXPECT_TRUE(s.Touches().empty());
}

TEST(ScriptedInputTest, DeliversTouchesAndKeysAtTheirFrameOrTime) {
    InputState s;
    s.SetScreenSize(1000, 2000);
    ScriptedInput script;
    std::string error;
    // One event is due by frame number, the other by time in seconds, and both kinds may stand in
    // one script.
    ASSERT_TRUE(script.Parse(R"([
        {"frame": 1, "touch": {"finger": 0, "phase": "began", "x": 0.5, "y": 0.25}},
        {"t": 0.05, "key": "3", "down": true}])", error)) << error;
    script.Feed(0, 0.0, s);
    s.BeginFrame();
    EXPECT_TRUE(s.Touches().empty());
    // Frame 1 is reached, but 0.02 is still short of 0.05, so the touch is delivered and the key
    // is not.
    script.Feed(1, 0.02, s);
    s.BeginFrame();
    ASSERT_EQ(s.Touches().size(), 1u);
    // Script positions are fractions of the screen: 0.5 of 1000 and 0.25 of 2000 both make 500.
    EXPECT_EQ(s.Touches()[0].position, (Vector2{500, 500}));
    EXPECT_FALSE(s.Key(KeyCode::Alpha3));
    script.Feed(2, 0.05, s);
    s.BeginFrame();
    EXPECT_TRUE(s.Key(KeyCode::Alpha3));
    EXPECT_TRUE(script.Finished());
}

// A frame past 2^32 stays that frame (2^32 + 5 is not frame 5), wherever the program runs.
TEST(ScriptedInputTest, FramesPastThirtyTwoBitsKeepTheirNumber) {
    InputState s;
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.Parse(R"([{"frame": 4294967301, "key": "3", "down": true}])", error)) << error;
    script.Feed(5, 0.1, s);
    s.BeginFrame();
    EXPECT_FALSE(s.Key(KeyCode::Alpha3));
    script.Feed(int64_t{4294967301}, 0.2, s);
    s.BeginFrame();
    EXPECT_TRUE(s.Key(KeyCode::Alpha3));
}

TEST(ScriptedInputTest, MalformedEventsAreNamed) {
    // Pairs a script with a piece of its message; events count from 0. Where two events are
    // faulty, the first is named. The finger cases go through a string, null, a fraction, a
    // negative and values too large for an int, written with and without an exponent.
    // 18446744073709551615 is 2^64 - 1, which would turn into -1 if forced into a signed 64-bit
    // frame. In the JSON syntax case, column 11 is the closing quote of "1", not the opening one
    // at column 9.
    const std::pair<const char*, const char*> cases[] = {
        {"{}", "expected a JSON array"},
        {R"([{"touch": {"phase": "began", "x": 0, "y": 0}}])", "event 0: needs \"frame\" or \"t\""},
        {R"([{"frame": 0, "touch": {"phase": "poke", "x": 0, "y": 0}}])", "event 0: unknown touch phase \"poke\""},
        {R"([{"frame": 0}, {"frame": 1, "key": "9", "down": true}])", "event 0: needs \"touch\", \"key\" or \"call\""},
        {R"([{"frame": 1, "key": "9", "down": true}])", "event 0: unknown key"},
        {R"([{"frame": -2, "key": "1", "down": true}])", "event 0: \"frame\" must be"},
        {R"([{"frame": 18446744073709551615, "key": "1", "down": true}])", "event 0: \"frame\" must be"},
        {R"([{"frame": 0, "touch": {"finger": "0", "phase": "began", "x": 0, "y": 0}}])", "event 0: touch \"finger\""},
        {R"([{"frame": 0, "touch": {"finger": null, "phase": "began", "x": 0, "y": 0}}])", "event 0: touch \"finger\""},
        {R"([{"frame": 0, "touch": {"finger": 1e10, "phase": "began", "x": 0, "y": 0}}])", "event 0: touch \"finger\""},
        {R"([{"frame": 0, "touch": {"finger": 10000000000, "phase": "began", "x": 0, "y": 0}}])", "must be a whole number from 0"},
        {R"([{"frame": 0, "touch": {"finger": -1, "phase": "began", "x": 0, "y": 0}}])", "must be a whole number from 0"},
        {R"([{"frame": 0, "touch": {"phase": "began", "x": 1e300, "y": 0}}])", "touch needs \"x\" and \"y\" from 0 to 1"},
        {R"([{"frame": 0, "touch": {"phase": "began", "x": 0.5, "y": -0.1}}])", "touch needs \"x\" and \"y\" from 0 to 1"},
        {"[{\"frame\": 0,\n  \"key\" \"1\"}]", "not valid JSON at line 2, column 11"},
        {R"([{"frame": 0, "key": "1", "down": true, "down": false}])", "key \"[0].down\" is written twice"},
        {R"([{"frame": 0, "touch": {"finger": 4.4e28, "phase": "began", "x": 0, "y": 0}}])", "event 0: touch \"finger\" must be"},
        {R"([{"frame": 0, "touch": {"finger": 1.5, "phase": "began", "x": 0, "y": 0}}])", "event 0: touch \"finger\" must be"},
    };
    for (const auto& [text, expected] : cases) {
        ScriptedInput script;
        std::string error;
        EXPECT_FALSE(script.Parse(text, error)) << text;
        // Looks for the piece anywhere in the message, so the wording around it may change without
        // breaking the case.
        EXPECT_NE(error.find(expected), std::string::npos) << text << " gave: " << error;
    }
}

TEST(ScriptedInputTest, FingerNumbersAreKept) {
    InputState s;
    ScriptedInput script;
    std::string error;
    // The first event names no finger and must count as finger 0. The coordinates 0 and 1 are the
    // ends of the accepted range, and both are allowed.
    ASSERT_TRUE(script.Parse(R"([
        {"frame": 0, "touch": {"phase": "began", "x": 0, "y": 1}},
        {"frame": 0, "touch": {"finger": 255, "phase": "began", "x": 1, "y": 0}}])", error)) << error;
    script.Feed(0, 0.0, s);
    s.BeginFrame();
    ASSERT_EQ(s.Touches().size(), 2u);
    EXPECT_EQ(s.Touches()[0].fingerId, 0);
    EXPECT_EQ(s.Touches()[1].fingerId, 255);
}

}  // namespace
