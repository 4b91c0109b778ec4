#pragma once
// Touches and keys from SDL for the windowed (and offscreen) program. Real fingers become
// touches; the mouse is finger 0. SDL can make touches out of the mouse and mouse events
// out of touches: those copies are ignored, so every press counts once. Positions are
// drawable pixels from the top-left corner, as the renderer draws.
#include <SDL2/SDL.h>

#include <vector>

#include "engine/input/InputState.h"

namespace rollway::input {

// What the window said this frame besides input.
struct WindowSignals {
    bool quit = false;      // window closed, Escape, or the system ends the program
    bool resumed = false;   // back from the background, or the window restored
};

class SdlInput {
public:
    // Before SDL's video starts: keeps the mouse from also arriving as touches.
    static void ConfigureHints();

    // Sizes for turning window coordinates and normalised touch positions into drawable pixels.
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    // Reads the sizes of the window, then drains SDL's event queue.
    void Pump(SDL_Window* window, InputState& into, WindowSignals& signals);
    void Handle(const SDL_Event& event, InputState& into, WindowSignals& signals);

private:
    struct Finger {
        SDL_TouchID touch;
        SDL_FingerID finger;
        int id;
    };
    Vector2 FromWindow(float x, float y) const;
    Vector2 FromNormalised(float x, float y) const;
    int FreeFingerId() const;
    Finger* FindFinger(SDL_TouchID touch, SDL_FingerID finger);
    void CancelAll(InputState& into);
    void HandleKey(const SDL_KeyboardEvent& key, bool down, InputState& into, WindowSignals& signals);

    float windowToPixelX_ = 1.0f, windowToPixelY_ = 1.0f;
    float drawableWidth_ = 1080.0f, drawableHeight_ = 1920.0f;
    bool mouseDown_ = false;
    Vector2 mousePosition_{};
    std::vector<Finger> fingers_;
};

}  // namespace rollway::input
