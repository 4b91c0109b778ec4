/*
 * Drives the charge ring with three coroutines that Awake creates and that SetValue and Deactivate
 * start. SetValue turns a charge into a count of whole segments and starts Filling when that count
 * changes; a full charge also starts the spin. Deactivate feeds a falling charge through SetValue
 * each frame, so the ring empties by the same steps, then ends the spin.
 */
#include "game/towers/TowerSkillProgressBar.h"

#include <string>

#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Time.h"

namespace rollway {

void TowerSkillProgressBar::Awake() {
    _rotating.emplace(this, [this]() { return Rotating(); });
    _deactivating.emplace(this, [this](float duration) { return Deactivating(duration); });
    _filling.emplace(this, [this](float target) { return Filling(target); });
    _fullSegmentsCount = 0;
    if (Image* ring = _value.Get()) {
        _defaultRotation = ring->GetTransform().LocalRotation();
        ring->_fillAmount = 0.0f;
    } else {
        LogError("TowerSkillProgressBar on '" + Name() + "' has no _value");
    }
}

void TowerSkillProgressBar::SetValue(float value) {
    // The coroutines do not exist before Awake, so a charge set that early is dropped.
    if (!_filling) return;
    if (value >= 1.0f) {
        _rotating->Start();
        _filling->Start(1.0f);
        _fullSegmentsCount = TruncToInt32(SafeFraction(1.0f, _fillStep));
        return;
    }
    // With a step of 0.05, a charge of 0.52 makes 10 whole segments and a fill target of 0.5.
    const int segments = TruncToInt32(SafeFraction(value, _fillStep));
    if (segments == _fullSegmentsCount) return;
    _fullSegmentsCount = segments;
    _filling->Start(static_cast<float>(segments) * _fillStep);
}

void TowerSkillProgressBar::Deactivate(float duration) {
    if (_deactivating) _deactivating->Start(duration);
}

Routine TowerSkillProgressBar::Rotating() {
    while (true) {
        if (Image* ring = _value.Get())
            ring->GetTransform().SetRotation(Quaternion::AngleAxis(_rotationSpeed * Time::DeltaTime(), Vector3::Up()) *
                                             ring->GetTransform().Rotation());
        co_await NextFrame();
    }
}

Routine TowerSkillProgressBar::Deactivating(float duration) {
    float left = duration;
    // A duration of 0 or less skips the loop, and with it the division.
    while (left > 0.0f) {
        SetValue(left / duration);
        co_await NextFrame();
        left -= Time::DeltaTime();
    }
    _rotating->Stop();
    if (Image* ring = _value.Get()) ring->GetTransform().SetLocalRotation(_defaultRotation);
}

Routine TowerSkillProgressBar::Filling(float target) {
    Image* ring = _value.Get();
    if (!ring) co_return;
    // Read once, so the curve blends from wherever the ring stood when this fill began, even
    // partway through another.
    const float start = ring->_fillAmount;
    co_await NextFrame();
    float elapsed = 0.0f;
    while (true) {
        // Looked up again after each wait, since the image may be gone by then.
        Image* image = _value.Get();
        if (!image) co_return;
        elapsed += Time::DeltaTime();
        const float q = Progress(elapsed, _fillDurationPerSegment);
        if (q >= 1.0f) {
            image->_fillAmount = target;
            co_return;
        }
        image->_fillAmount = start + (target - start) * _fillingCurve.Evaluate(q);
        co_await NextFrame();
    }
}

}  // namespace rollway
