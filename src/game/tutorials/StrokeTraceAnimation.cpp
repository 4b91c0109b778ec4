/*
 * Plays a looping stroke in which the whole pose follows from the loop time. Update advances and
 * wraps _time, and ApplyPose works out the finger's place and scale and the stripe's length and
 * fade from it. The first ApplyPose keeps the layout values, and later poses are offsets from
 * them.
 */
#include "game/tutorials/StrokeTraceAnimation.h"

#include "game/ui/presentation/InterfacePictures.h"
#include "platform/Math.h"
#include "platform/Time.h"

namespace rollway {
namespace {

// Shares of the loop: press, drag, hold, fade.
constexpr float kPressEnd = 0.12f;
constexpr float kDragEnd = 0.70f;
constexpr float kFadeStart = 0.82f;

float Smooth(float t) {
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void StrokeTraceAnimation::Awake() { InterfacePictures::EnsureRegistered(); }  // the hint pictures

void StrokeTraceAnimation::OnEnable() {
    _time = 0.0f;
    ApplyPose(0.0f);
}

void StrokeTraceAnimation::Update() {
    // With a loop of zero length the wrapping below would never end.
    if (_loopDuration <= 0.0f) return;
    _time += Time::DeltaTime();
    while (_time >= _loopDuration) _time -= _loopDuration;
    ApplyPose(_time);
}

void StrokeTraceAnimation::ApplyPose(float loopTime) {
    RectTransform* finger = _finger.Get();
    Image* trail = _trail.Get();
    // Taken once, before the first write below; read again later, a moved finger or faded stripe
    // would pass for the starting layout.
    if (!_posed) {
        // The designer's layout is where the stroke begins.
        _posed = true;
        _trailRect = trail ? trail->GetComponent<RectTransform>() : nullptr;
        if (finger) _fingerStart = finger->_anchoredPosition;
        if (const RectTransform* rect = _trailRect.Get()) _trailWidth = rect->_sizeDelta.x;
        if (trail) _trailAlpha = trail->_color.a;
    }
    RectTransform* trailRect = _trailRect.Get();
    const float u = _loopDuration > 0.0f ? Clamp01(loopTime / _loopDuration) : 0.0f;
    // Smooth clamps, so this is 0 during the press and 1 after the drag. At u = 0.41 it is 0.5,
    // which is 210 of the default 420 units.
    const float drawn = Smooth((u - kPressEnd) / (kDragEnd - kPressEnd));
    // The lift takes 0.08 of the loop, ending at 0.78, before the stripe starts to fade at 0.82.
    const float press = u < kPressEnd ? Smooth(u / kPressEnd) : (u < kDragEnd ? 1.0f : 1.0f - Smooth((u - kDragEnd) / 0.08f));
    const float fade = 1.0f - Smooth((u - kFadeStart) / (1.0f - kFadeStart));
    if (finger) {
        finger->_anchoredPosition = {_fingerStart.x, _fingerStart.y + _length * drawn};
        const float s = 1.0f - 0.1f * press;
        finger->GetTransform().SetLocalScale({s, s, 1.0f});
    }
    // The stripe starts as a square of its own width: 60 wide, it grows from 60 to 480 at the
    // default length.
    if (trailRect) trailRect->_sizeDelta = {_trailWidth, _trailWidth + _length * drawn};
    if (trail) trail->_color.a = _trailAlpha * fade;
}

}  // namespace rollway
