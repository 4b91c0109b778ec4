#pragma once
// The bot's finger: taps and strokes turned into raw finger events, one event a frame,
// queued through the platform input exactly as a touch screen would send them.
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

namespace rollway::autoplay {

class FingerGestures {
public:
    static constexpr int kFinger = 0;

    FingerGestures() { steps_.reserve(512); }

    // Down, held for holdFrames, up, at one screen point.
    void Tap(Vector2 screen, int holdFrames = 1);
    // Down at the first point, a move to each later one (one a frame), up at the last.
    void Stroke(const std::vector<Vector2>& screenPoints);
    // Nothing for this many frames.
    void Wait(int frames);

    bool Busy() const { return next_ < steps_.size(); }
    bool FingerIsDown() const { return down_; }
    // Sends this frame's event, if one is due.
    void Play();
    // Drops what is still to come; a finger that is down is lifted.
    void Abort();

private:
    struct Step {
        bool wait = false;
        Input::FingerAction action = Input::FingerAction::Move;
        Vector2 at{};
    };
    void Push(Input::FingerAction action, Vector2 at) { steps_.push_back({false, action, at}); }

    std::vector<Step> steps_;
    size_t next_ = 0;
    bool down_ = false;
    Vector2 last_{};
};

}  // namespace rollway::autoplay
