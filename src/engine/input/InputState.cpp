/*
 * Applies the queued raw events once per frame to per-finger records and key flags, then publishes
 * the touches as a list. Push only queues, so what the game reads stays the same until BeginFrame.
 * tracked_ carries fingers from frame to frame in the order they went down. A finger put down and
 * lifted within one frame shows as Began in that frame and Ended in the next. The free functions
 * at the end answer from the state Current points to, or with defaults when there is none.
 */
#include "engine/input/InputState.h"

#include <algorithm>

namespace rollway::input {

// Returns the pointer by reference, so the running program sets it by assignment.
InputState*& InputState::Current() {
    static InputState* current = nullptr;
    return current;
}

// The result points into tracked_ and is good only until an element is added or erased.
InputState::Tracked* InputState::Find(int finger) {
    for (auto& t : tracked_)
        if (t.touch.fingerId == finger) return &t;
    return nullptr;
}

// Keeps the screen size.
void InputState::Clear() {
    queue_.clear();
    tracked_.clear();
    touches_.clear();
    held_.fill(false);
    down_.fill(false);
}

void InputState::BeginFrame() {
    // Touches that ended or were cancelled last frame are gone now.
    tracked_.erase(std::remove_if(tracked_.begin(), tracked_.end(),
                                  [](const Tracked& t) {
                                      // Removal comes before the pass below, so a touch that turns
                                      // Ended there stays visible for this whole frame.
                                      return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
                                  }),
                   tracked_.end());
    for (auto& t : tracked_) {
        t.began = false;
        t.touch.deltaPosition = {};
        if (t.endPending) {
            t.touch.phase = t.cancelPending ? TouchPhase::Canceled : TouchPhase::Ended;
            t.endPending = false;
        } else {
            t.touch.phase = TouchPhase::Stationary;
        }
    }
    // A press counts for one frame; held_ lasts until KeyUp.
    down_.fill(false);

    // Swapping avoids a copy and lets both buffers keep their memory.
    applying_.swap(queue_);
    queue_.clear();
    for (const RawEvent& e : applying_) {
        switch (e.kind) {
            case RawEvent::Kind::FingerDown: {
                if (Find(e.finger)) break;  // already down: ignore the repeat
                Tracked t;
                t.touch.fingerId = e.finger;
                t.touch.position = e.position;
                t.touch.phase = TouchPhase::Began;
                t.began = true;
                tracked_.push_back(t);
                break;
            }
            case RawEvent::Kind::FingerMove: {
                Tracked* t = Find(e.finger);
                if (!t || t->endPending || t->touch.phase == TouchPhase::Ended) break;
                // Deltas add up over the frame: moves from x 10 to 14 and then to 20 give 4 + 6 =
                // 10.
                t->touch.deltaPosition += e.position - t->touch.position;
                t->touch.position = e.position;
                // A touch new in this frame keeps Began, though its position and delta already
                // follow the move.
                if (!t->began) t->touch.phase = TouchPhase::Moved;
                break;
            }
            case RawEvent::Kind::FingerUp:
            case RawEvent::Kind::FingerCancel: {
                Tracked* t = Find(e.finger);
                if (!t) break;
                bool cancel = e.kind == RawEvent::Kind::FingerCancel;
                // Only a lift brings a final position; a cancel leaves the touch where it was last
                // seen.
                if (e.kind == RawEvent::Kind::FingerUp) {
                    t->touch.deltaPosition += e.position - t->touch.position;
                    t->touch.position = e.position;
                }
                if (t->began) {
                    t->endPending = true;
                    t->cancelPending = cancel;
                } else {
                    t->touch.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
                }
                break;
            }
            case RawEvent::Kind::KeyDown:
                // Count is also the size of the key arrays, so using it as an index would run past
                // their end.
                if (e.key != KeyCode::Count) {
                    // Tested before held_ is set, so a repeated KeyDown from a held key is not a
                    // new press. A press and release in one frame leaves down_ true and held_
                    // false.
                    if (!held_[static_cast<size_t>(e.key)]) down_[static_cast<size_t>(e.key)] = true;
                    held_[static_cast<size_t>(e.key)] = true;
                }
                break;
            case RawEvent::Kind::KeyUp:
                if (e.key != KeyCode::Count) held_[static_cast<size_t>(e.key)] = false;
                break;
        }
    }
    applying_.clear();
    touches_.clear();
    for (const auto& t : tracked_) touches_.push_back(t.touch);
}

}  // namespace rollway::input

namespace rollway::Input {

using rollway::input::InputState;

int TouchCount() {
    InputState* s = InputState::Current();
    return s ? static_cast<int>(s->Touches().size()) : 0;
}
Touch GetTouch(int index) {
    InputState* s = InputState::Current();
    // An index out of range gives a default Touch.
    if (!s || index < 0 || index >= static_cast<int>(s->Touches().size())) return {};
    return s->Touches()[static_cast<size_t>(index)];
}
bool GetKey(KeyCode key) {
    InputState* s = InputState::Current();
    return s && key != KeyCode::Count && s->Key(key);
}
bool GetKeyDown(KeyCode key) {
    InputState* s = InputState::Current();
    return s && key != KeyCode::Count && s->KeyDown(key);
}
int ScreenWidth() {
    InputState* s = InputState::Current();
    // The fallback sizes match the initial ones in InputState.
    return s ? s->Width() : 1080;
}
int ScreenHeight() {
    InputState* s = InputState::Current();
    return s ? s->Height() : 1920;
}

}  // namespace rollway::Input
