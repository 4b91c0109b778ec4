/*
 * Translates SDL's event queue into finger and key events and a few window signals. Pump refreshes
 * the scales from the window, then passes each waiting event to Handle, which converts positions
 * with those scales and pushes the result into the InputState. Between events, mouseDown_ and
 * fingers_ remember which presses are open: a move or release counts only for an open press, and
 * CancelAll closes them when the program loses focus or goes to the background.
 */
#include "engine/input/SdlInput.h"

#include <algorithm>

namespace rollway::input {
namespace {

// While the button is held, FreeFingerId keeps this id from a newly landed finger.
constexpr int kMouseFinger = 0;

RawEvent FingerEvent(RawEvent::Kind kind, int finger, Vector2 position) {
    RawEvent e{};
    e.kind = kind;
    e.finger = finger;
    e.position = position;
    return e;
}

RawEvent KeyEvent(bool down, KeyCode key) {
    RawEvent e{};
    e.kind = down ? RawEvent::Kind::KeyDown : RawEvent::Kind::KeyUp;
    e.key = key;
    return e;
}

// Leaves out unset when it returns false, so the caller must check the result before using it.
// SDLK_AC_BACK, Android's back button, counts as Escape and therefore also asks to quit in
// HandleKey.
bool KeyFor(SDL_Keycode sym, KeyCode& out) {
    switch (sym) {
        case SDLK_1: case SDLK_KP_1: out = KeyCode::Alpha1; return true;
        case SDLK_2: case SDLK_KP_2: out = KeyCode::Alpha2; return true;
        case SDLK_3: case SDLK_KP_3: out = KeyCode::Alpha3; return true;
        case SDLK_4: case SDLK_KP_4: out = KeyCode::Alpha4; return true;
        case SDLK_SPACE: out = KeyCode::Space; return true;
        case SDLK_ESCAPE: case SDLK_AC_BACK: out = KeyCode::Escape; return true;
        default: return false;
    }
}

}  // namespace

// Handle drops touches marked SDL_MOUSE_TOUCHID as well, so a press still counts once if the hint
// has no effect.
void SdlInput::ConfigureHints() {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

void SdlInput::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // A window without a drawable area keeps the last good scales, instead of sending every later
    // position to 0.
    if (drawableWidth <= 0 || drawableHeight <= 0) return;
    drawableWidth_ = static_cast<float>(drawableWidth);
    drawableHeight_ = static_cast<float>(drawableHeight);
    // A window 540 wide with a drawable 1080 wide gives 2, so a click at x = 100 lands on pixel
    // 200. The fallback of 1 avoids dividing by zero.
    windowToPixelX_ = windowWidth > 0 ? drawableWidth_ / static_cast<float>(windowWidth) : 1.0f;
    windowToPixelY_ = windowHeight > 0 ? drawableHeight_ / static_cast<float>(windowHeight) : 1.0f;
}

Vector2 SdlInput::FromWindow(float x, float y) const { return {x * windowToPixelX_, y * windowToPixelY_}; }

// SDL reports finger positions as fractions from 0 to 1, unlike the mouse, so they need the full
// drawable size: 0.25 of 1080 is 270.
Vector2 SdlInput::FromNormalised(float x, float y) const { return {x * drawableWidth_, y * drawableHeight_}; }

// Returns the lowest id not in use: with 0 and 2 taken it gives 1, and with only the mouse held it
// also gives 1. The search ends because fingers_ is finite.
int SdlInput::FreeFingerId() const {
    for (int id = 0;; ++id) {
        if (mouseDown_ && id == kMouseFinger) continue;
        bool used = false;
        for (const Finger& f : fingers_) used |= f.id == id;
        if (!used) return id;
    }
}

// Both ids are compared, as a finger id is meaningful only within its touch device. The pointer
// goes into fingers_ and is valid only until that vector next changes.
SdlInput::Finger* SdlInput::FindFinger(SDL_TouchID touch, SDL_FingerID finger) {
    for (Finger& f : fingers_)
        if (f.touch == touch && f.finger == finger) return &f;
    return nullptr;
}

// The release of an open press may never arrive once the window is out of use, and the press would
// then stay down. Clearing the state afterwards makes a late move or release find nothing and be
// ignored. Fingers are cancelled at (0, 0) because only the mouse's last position is stored.
void SdlInput::CancelAll(InputState& into) {
    if (mouseDown_) into.Push(FingerEvent(RawEvent::Kind::FingerCancel, kMouseFinger, mousePosition_));
    for (const Finger& f : fingers_) into.Push(FingerEvent(RawEvent::Kind::FingerCancel, f.id, {}));
    mouseDown_ = false;
    fingers_.clear();
}

void SdlInput::Pump(SDL_Window* window, InputState& into, WindowSignals& signals) {
    // Sizes are read before the events so that positions after a resize use the new scales.
    // Without a window the earlier sizes stay in force.
    if (window) {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        SetSizes(ww, wh, dw, dh);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, into, signals);
}

void SdlInput::HandleKey(const SDL_KeyboardEvent& key, bool down, InputState& into, WindowSignals& signals) {
    // A held key repeats its down event; only the first one is passed on.
    if (key.repeat) return;
    KeyCode code;
    if (!KeyFor(key.keysym.sym, code)) return;
    into.Push(KeyEvent(down, code));
    if (down && code == KeyCode::Escape) signals.quit = true;
}

// Signals are only ever set to true here, so clearing them between frames is up to the caller.
void SdlInput::Handle(const SDL_Event& e, InputState& into, WindowSignals& signals) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            signals.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            CancelAll(into);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            signals.resumed = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) signals.quit = true;
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED) signals.resumed = true;
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelAll(into);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(e.key, e.type == SDL_KEYDOWN, into, signals);
            break;

        // The mouse, as finger 0. Mouse events SDL made from touches are left out: the
        // touches themselves arrive as finger events.
        case SDL_MOUSEBUTTONDOWN:
            // Only the left button makes a touch, and a second press while one is open is ignored,
            // which keeps downs and ups paired.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
            mouseDown_ = true;
            mousePosition_ = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            into.Push(FingerEvent(RawEvent::Kind::FingerDown, kMouseFinger, mousePosition_));
            break;
        case SDL_MOUSEMOTION:
            // Movement with no button held has no counterpart among touches, so it is dropped.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            mousePosition_ = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            into.Push(FingerEvent(RawEvent::Kind::FingerMove, kMouseFinger, mousePosition_));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            mousePosition_ = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            into.Push(FingerEvent(RawEvent::Kind::FingerUp, kMouseFinger, mousePosition_));
            break;

        // Real fingers. Touches SDL made from the mouse (touchId SDL_MOUSE_TOUCHID) are left
        // out: the mouse events themselves are handled above.
        case SDL_FINGERDOWN: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || FindFinger(e.tfinger.touchId, e.tfinger.fingerId)) break;
            // The id is chosen before the finger joins fingers_ and stays the same until it lifts,
            // even when other fingers lift first.
            Finger f{e.tfinger.touchId, e.tfinger.fingerId, FreeFingerId()};
            fingers_.push_back(f);
            into.Push(FingerEvent(RawEvent::Kind::FingerDown, f.id, FromNormalised(e.tfinger.x, e.tfinger.y)));
            break;
        }
        case SDL_FINGERMOTION:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            if (Finger* f = FindFinger(e.tfinger.touchId, e.tfinger.fingerId))
                into.Push(FingerEvent(RawEvent::Kind::FingerMove, f->id, FromNormalised(e.tfinger.x, e.tfinger.y)));
            break;
        case SDL_FINGERUP:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            if (Finger* f = FindFinger(e.tfinger.touchId, e.tfinger.fingerId)) {
                into.Push(FingerEvent(RawEvent::Kind::FingerUp, f->id, FromNormalised(e.tfinger.x, e.tfinger.y)));
                // Erased only after the push, which still reads f->id. Subtracting data() turns
                // the pointer into the index to erase.
                fingers_.erase(fingers_.begin() + (f - fingers_.data()));
            }
            break;
        default:
            break;
    }
}

}  // namespace rollway::input
