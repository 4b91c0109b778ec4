#include "game/tutorials/HandTapAnimation.h"

#include "game/ui/presentation/InterfacePictures.h"
#include "platform/Math.h"
#include "platform/Time.h"

namespace rollway {
namespace {

// Shares of the loop: the finger comes down, holds, lifts, then the hand rests.
constexpr float kPressEnd = 0.25f;
constexpr float kHoldEnd = 0.40f;
constexpr float kLiftEnd = 0.60f;
// The ring spreads from the moment the finger touches until a little after it lifts.
constexpr float kRingEnd = 0.80f;

float Smooth(float t) {
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void HandTapAnimation::Awake() { InterfacePictures::EnsureRegistered(); }  // the hint pictures

void HandTapAnimation::OnEnable() {
    _time = 0.0f;
    ApplyPose(0.0f);
}

void HandTapAnimation::Update() {
    _time += Time::DeltaTime();
    if (_loopDuration <= 0.0f) return;
    if (_time >= _loopDuration) {
        _time -= _loopDuration;
        if (_time >= _loopDuration) _time = 0.0f;  // a long hitch does not owe several loops
        ApplyPose(_loopDuration);
        LoopCompleted.Fire();
        // A listener may have switched the hand off; it starts afresh when it is back.
        if (!IsActiveAndEnabled()) return;
    }
    ApplyPose(_time);
}

void HandTapAnimation::ApplyPose(float loopTime) {
    RectTransform* hand = _hand.Get();
    Image* ring = _ring.Get();
    if (!_posed) {
        // The designer's layout is the resting pose.
        _posed = true;
        if (hand) _handRest = hand->_anchoredPosition;
        if (ring) _ringAlpha = ring->_color.a;
    }
    const float u = _loopDuration > 0.0f ? Clamp01(loopTime / _loopDuration) : 0.0f;
    float press = 0.0f;  // 0 resting, 1 pressed
    if (u < kPressEnd) press = Smooth(u / kPressEnd);
    else if (u < kHoldEnd) press = 1.0f;
    else if (u < kLiftEnd) press = 1.0f - Smooth((u - kHoldEnd) / (kLiftEnd - kHoldEnd));
    if (hand) {
        // The finger hovers above the touch point and comes down onto it.
        hand->_anchoredPosition = {_handRest.x, _handRest.y - _pressDepth * (1.0f - press)};
        const float s = 1.0f + (_pressedScale - 1.0f) * press;
        hand->GetTransform().SetLocalScale({s, s, 1.0f});
    }
    if (ring) {
        const float r = (u - kPressEnd) / (kRingEnd - kPressEnd);
        const bool spreading = r >= 0.0f && r <= 1.0f;
        const float s = spreading ? 0.35f + (_ringScale - 0.35f) * Smooth(r) : 0.0f;
        ring->GetTransform().SetLocalScale({s, s, 1.0f});
        ring->_color.a = spreading ? _ringAlpha * (1.0f - r * r) : 0.0f;
    }
}

}  // namespace rollway
