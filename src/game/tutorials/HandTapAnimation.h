#pragma once
// A hand that taps the screen over and over: it comes down onto the touch point and
// shrinks a little as the finger presses, a ring spreads from the fingertip and fades,
// the hand lifts and rests. Each loop takes the same time (game time) and ends with
// LoopCompleted, so whoever moves the hand about can do it between taps. A loop starts
// from its beginning whenever the hand is switched on.
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace rollway {

class HandTapAnimation : public Component {
    ROLLWAY_COMPONENT(HandTapAnimation)
    template <class V> void Reflect(V& v) {
        v("_hand", _hand);
        v("_ring", _ring);
        v("_loopDuration", _loopDuration);
        v("_pressDepth", _pressDepth);
        v("_pressedScale", _pressedScale);
        v("_ringScale", _ringScale);
    }

    void Awake() override;
    Event<> LoopCompleted;

    void OnEnable() override;
    void Update() override;
    // Poses the hand and the ring at a point of the loop (seconds from its start).
    void ApplyPose(float loopTime);
    float LoopDuration() const { return _loopDuration; }

    Ref<RectTransform> _hand;   // the hand picture, its fingertip at the element's origin
    Ref<Image> _ring;           // the touch ring round the fingertip
    float _loopDuration = 1.4f;
    float _pressDepth = 28.0f;  // canvas units the fingertip hovers above the touch point
    float _pressedScale = 0.88f;
    float _ringScale = 1.6f;    // the ring's size when it has spread

private:
    float _time = 0.0f;
    bool _posed = false;
    Vector2 _handRest{};
    float _ringAlpha = 1.0f;
};

}  // namespace rollway
