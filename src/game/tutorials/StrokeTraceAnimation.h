#pragma once
// A finger drawing a short road, over and over: it presses, drags down the screen with a
// road stripe growing behind it, lifts, and the stripe fades before the next stroke. It
// runs in game time while its object is on and starts a fresh stroke when switched on.
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace rollway {

class StrokeTraceAnimation : public Component {
    ROLLWAY_COMPONENT(StrokeTraceAnimation)
    template <class V> void Reflect(V& v) {
        v("_finger", _finger);
        v("_trail", _trail);
        v("_length", _length);
        v("_loopDuration", _loopDuration);
    }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // Poses the finger and the stripe at a point of the stroke (seconds from its start).
    void ApplyPose(float loopTime);

    Ref<RectTransform> _finger;  // the hand, its fingertip at the element's origin
    Ref<Image> _trail;           // the stripe, growing down from its top edge
    float _length = 420.0f;      // canvas units the finger drags
    float _loopDuration = 2.2f;

private:
    float _time = 0.0f;
    bool _posed = false;
    Ref<RectTransform> _trailRect;
    Vector2 _fingerStart{};
    float _trailWidth = 0.0f;
    float _trailAlpha = 1.0f;
};

}  // namespace rollway
