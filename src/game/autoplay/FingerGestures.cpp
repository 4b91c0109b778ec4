/*
 * Gestures are stored as steps and played back one per call of Play, so the caller runs Play once
 * a frame. Requests made back to back simply append and run in order.
 */
#include "game/autoplay/FingerGestures.h"

namespace rollway::autoplay {

void FingerGestures::Tap(Vector2 screen, int holdFrames) {
    Push(Input::FingerAction::Down, screen);
    // With holdFrames 3 the steps are Down, two waits, Up, so the finger lifts three frames after
    // it went down.
    if (holdFrames > 1) Wait(holdFrames - 1);
    Push(Input::FingerAction::Up, screen);
}

void FingerGestures::Stroke(const std::vector<Vector2>& screenPoints) {
    if (screenPoints.empty()) return;
    Push(Input::FingerAction::Down, screenPoints.front());
    for (size_t i = 1; i < screenPoints.size(); ++i) Push(Input::FingerAction::Move, screenPoints[i]);
    Push(Input::FingerAction::Up, screenPoints.back());
}

void FingerGestures::Wait(int frames) {
    for (int i = 0; i < frames; ++i) steps_.push_back({true, Input::FingerAction::Move, {}});
}

void FingerGestures::Play() {
    if (!Busy()) return;
    const Step& step = steps_[next_++];
    if (!step.wait) {
        Input::QueueFingerEvent(kFinger, step.action, step.at);
        down_ = step.action == Input::FingerAction::Down || step.action == Input::FingerAction::Move;
        last_ = step.at;
    }
    if (!Busy()) {  // all played: the buffer is reused for the next gesture
        steps_.clear();
        next_ = 0;
    }
}

void FingerGestures::Abort() {
    steps_.clear();
    next_ = 0;
    // A gesture cut off after its Down would leave the finger pressed, so it lifts where it last
    // was.
    if (down_) {
        Input::QueueFingerEvent(kFinger, Input::FingerAction::Up, last_);
        down_ = false;
    }
}

}  // namespace rollway::autoplay
