#pragma once
// Touches and keys of the current frame. Screen positions are in pixels from the top-left
// corner of the screen, y down. Touches are ordered by the time they began (touch 0 is
// the oldest). A touch that begins and ends within one frame is still reported Began in
// that frame and Ended in the next. The mouse acts as finger 0 on the desktop.
#include "platform/Math.h"

namespace rollway {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{};
    Vector2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode { Alpha1, Alpha2, Alpha3, Alpha4, Escape, Space, Count };

namespace Input {
int TouchCount();
Touch GetTouch(int index);
bool GetKey(KeyCode key);       // held this frame
bool GetKeyDown(KeyCode key);   // went down this frame
int ScreenWidth();
int ScreenHeight();

// A finger as a touch screen reports it, for a player that is a program (the bot): the
// event is queued exactly like one from the device or a script and takes effect with the
// next frame's input, so the touch reaches the game through the same path as a real one.
enum class FingerAction { Down, Move, Up, Cancel };
void QueueFingerEvent(int fingerId, FingerAction action, Vector2 screenPosition);
}  // namespace Input

}  // namespace rollway
