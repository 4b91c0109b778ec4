// SDL's events turned into touches and keys (events made by hand; no SDL video needed).
#include <gtest/gtest.h>

#include "engine/input/SdlInput.h"

using namespace rollway;
using namespace rollway::input;

namespace {

// SDL_Event is a union, so the helpers fill just the member that belongs to the type. Coordinates
// are in window units. A which of 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks mouse
// events that SDL made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    // The left button is marked as held in every motion made here, even the hovering one, so this
    // mask alone cannot tell a drag from a hover; a press must have come before.
    e.motion.state = SDL_BUTTON_LMASK;
    return e;
}

// Unlike the mouse helpers, x and y are fractions of the window, as SDL reports fingers. The
// default touch id 7 is just a device other than SDL_MOUSE_TOUCHID, which marks touches that SDL
// made from the mouse.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class SdlInputTest : public testing::Test {
protected:
    // A 540 x 960 window drawn at twice the density.
    void SetUp() override { sdl_.SetSizes(540, 960, 1080, 1920); }
    // Touches and keys show up in state_ after the next BeginFrame, whereas signals_ can be read
    // straight after the call.
    void Send(const SDL_Event& e) { sdl_.Handle(e, state_, signals_); }

    SdlInput sdl_;
    InputState state_;
    WindowSignals signals_;
};

TEST_F(SdlInputTest, MouseIsFingerZeroInDrawablePixels) {
    Send(MouseMotion(10, 10));   // hovering is not a touch
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    state_.BeginFrame();
    ASSERT_EQ(state_.Touches().size(), 1u);
    EXPECT_EQ(state_.Touches()[0].fingerId, 0);
    // Window units are scaled by drawable size over window size: 100 * 1080 / 540 = 200 and 200 *
    // 1920 / 960 = 400.
    EXPECT_EQ(state_.Touches()[0].position, (Vector2{200, 400}));
    Send(MouseMotion(110, 230));
    state_.BeginFrame();
    EXPECT_EQ(state_.Touches()[0].phase, TouchPhase::Moved);
    // The delta is scaled as well: 10 and 30 window units become 20 and 60 pixels.
    EXPECT_EQ(state_.Touches()[0].deltaPosition, (Vector2{20, 60}));
    Send(MouseButton(SDL_MOUSEBUTTONUP, 110, 230));
    state_.BeginFrame();
    EXPECT_EQ(state_.Touches()[0].phase, TouchPhase::Ended);
    state_.BeginFrame();
    EXPECT_TRUE(state_.Touches().empty());
}

TEST_F(SdlInputTest, EachPressCountsOnceWhateverSdlCopies) {
    // A mouse press with the touch SDL may make from it, then a touch with the mouse
    // events SDL makes from that.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    // The touch id gives this away as an echo of the mouse press. Taken as a finger of its own it
    // would make a second touch.
    Send(FingerEvent(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    state_.BeginFrame();
    EXPECT_EQ(state_.Touches().size(), 1u);
    Send(MouseButton(SDL_MOUSEBUTTONUP, 100, 200));
    Send(FingerEvent(SDL_FINGERUP, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    state_.BeginFrame();
    // The first BeginFrame shows the release, the second removes the touch.
    state_.BeginFrame();
    EXPECT_TRUE(state_.Touches().empty());

    Send(FingerEvent(SDL_FINGERDOWN, 42, 0.25f, 0.75f));
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 135, 720, SDL_TOUCH_MOUSEID));
    // Taken as real, this motion would put a touch at (280, 1400). The finger's own place is 0.25
    // * 1080 = 270 and 0.75 * 1920 = 1440, and that is what must remain.
    Send(MouseMotion(140, 700, SDL_TOUCH_MOUSEID));
    state_.BeginFrame();
    ASSERT_EQ(state_.Touches().size(), 1u);
    EXPECT_EQ(state_.Touches()[0].position, (Vector2{270, 1440}));
    EXPECT_EQ(state_.Touches()[0].phase, TouchPhase::Began);
}

TEST_F(SdlInputTest, FingersGetSmallIdsThatStayWhileTheyAreDown) {
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0));   // the mouse holds id 0
    // SDL's finger ids can be any number, so they are mapped to the lowest free small id: 9001
    // becomes 1 and 77 becomes 2.
    Send(FingerEvent(SDL_FINGERDOWN, 9001, 0.1f, 0.1f));
    Send(FingerEvent(SDL_FINGERDOWN, 77, 0.9f, 0.9f));
    state_.BeginFrame();
    ASSERT_EQ(state_.Touches().size(), 3u);
    EXPECT_EQ(state_.Touches()[1].fingerId, 1);
    EXPECT_EQ(state_.Touches()[2].fingerId, 2);
    Send(FingerEvent(SDL_FINGERUP, 9001, 0.1f, 0.1f));
    Send(FingerEvent(SDL_FINGERMOTION, 77, 0.8f, 0.9f));
    state_.BeginFrame();
    EXPECT_EQ(state_.Touches()[1].phase, TouchPhase::Ended);
    EXPECT_EQ(state_.Touches()[2].phase, TouchPhase::Moved);
    EXPECT_EQ(state_.Touches()[2].fingerId, 2);
    // Finger 77 is still down and keeps id 2, so the newcomer gets the 1 that 9001 gave up. It is
    // the last to begin and therefore stands at the back.
    Send(FingerEvent(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    state_.BeginFrame();
    EXPECT_EQ(state_.Touches().back().fingerId, 1) << "a lifted finger's id is free again";

    // Losing the window cancels every touch.
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    state_.BeginFrame();
    for (const Touch& t : state_.Touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled) << t.fingerId;
}

TEST_F(SdlInputTest, KeysAndWindowSignals) {
    Send(Key(SDL_KEYDOWN, SDLK_2));
    Send(Key(SDL_KEYDOWN, SDLK_SPACE));
    // A held key repeats its down event, and q is a key that no check reads; after both, quit must
    // still be false.
    Send(Key(SDL_KEYDOWN, SDLK_SPACE, /*repeat=*/true));
    Send(Key(SDL_KEYDOWN, SDLK_q));
    state_.BeginFrame();
    EXPECT_TRUE(state_.KeyDown(KeyCode::Alpha2));
    EXPECT_TRUE(state_.Key(KeyCode::Space));
    EXPECT_FALSE(signals_.quit);
    Send(Key(SDL_KEYUP, SDLK_2));
    state_.BeginFrame();
    EXPECT_FALSE(state_.Key(KeyCode::Alpha2));
    // Space had no key-up, so it stays held across frames while 2 is released.
    EXPECT_TRUE(state_.Key(KeyCode::Space));

    // Escape does two things at once: it is reported as a key and it asks the program to quit.
    Send(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    state_.BeginFrame();
    EXPECT_TRUE(state_.KeyDown(KeyCode::Escape));
    EXPECT_TRUE(signals_.quit);

    // Cleared by hand before each further event, so that a flag left from the previous one cannot
    // satisfy the next check.
    signals_ = {};
    Send(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(signals_.quit);
    signals_ = {};
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    EXPECT_TRUE(signals_.quit);

    signals_ = {};
    // A restored window and an app returning to the foreground arrive as different SDL events but
    // must raise the same signal.
    Send(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(signals_.resumed);
    signals_ = {};
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    Send(foreground);
    EXPECT_TRUE(signals_.resumed);
    EXPECT_FALSE(signals_.quit);
}

}  // namespace
