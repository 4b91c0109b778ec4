#pragma once
// Turns raw finger and key events (from SDL or from a script) into the per-frame touch
// list the game reads: phases, deltas, begin-time order.
#include <array>
#include <vector>

#include "platform/Input.h"

namespace rollway::input {

struct RawEvent {
    enum class Kind { FingerDown, FingerMove, FingerUp, FingerCancel, KeyDown, KeyUp } kind;
    int finger = 0;
    Vector2 position{};
    KeyCode key = KeyCode::Count;
};

class InputState {
public:
    void Push(const RawEvent& e) { queue_.push_back(e); }
    // The events the next BeginFrame will apply (what a recording keeps).
    const std::vector<RawEvent>& Queued() const { return queue_; }
    // Forgets them: a replay plays its recorded events instead of live ones.
    void DropQueued() { queue_.clear(); }
    // Applies the events queued since the last frame.
    void BeginFrame();
    void SetScreenSize(int w, int h) { width_ = w; height_ = h; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    const std::vector<Touch>& Touches() const { return touches_; }
    bool Key(KeyCode k) const { return held_[static_cast<size_t>(k)]; }
    bool KeyDown(KeyCode k) const { return down_[static_cast<size_t>(k)]; }
    void Clear();

    // The state the game reads (set by the running program).
    static InputState*& Current();

private:
    struct Tracked {
        Touch touch;
        bool began = false;      // began this frame
        bool endPending = false; // lifted in the frame it began: report Ended next frame
        bool cancelPending = false;
    };
    Tracked* Find(int finger);

    std::vector<RawEvent> queue_;
    std::vector<RawEvent> applying_;
    std::vector<Tracked> tracked_;
    std::vector<Touch> touches_;
    std::array<bool, static_cast<size_t>(KeyCode::Count)> held_{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> down_{};
    int width_ = 1080;
    int height_ = 1920;
};

}  // namespace rollway::input
