/*
 * Moves the object's scale between its two ends, by hand through SetManualAppearStep or step by
 * step through CaptureStart, ApplyProgress and ApplyTarget. Initialize has to run first, because
 * it measures the full scale all of these use. CaptureStart has to precede ApplyProgress, which
 * blends from the scale it stored.
 */
#include "game/ui/presentation/ScaleController.h"

namespace rollway {

void ScaleController::Initialize() {
    AppearController::Initialize();
    // Read before the collapse below; the other way round, the collapsed scale would be taken as
    // the full one.
    _defaultScale = GetTransform().LocalScale();
    _defaultSqrDifference = (_defaultScale - _disappearedScale).SqrMagnitude();
    if (!Object().ActiveSelf()) SetDisappearedState();
}

void ScaleController::SetDisappearedState() { GetTransform().SetLocalScale(_disappearedScale); }

void ScaleController::SetManualAppearStep(float step) {
    AppearController::SetManualAppearStep(step);
    GetTransform().SetLocalScale(_disappearedScale + (_defaultScale - _disappearedScale) * Clamp01(step));
}

bool ScaleController::CaptureStart(bool appear, float& factor) {
    _from = GetTransform().LocalScale();
    const Vector3 target = Target(appear);
    if (_from == target) return false;
    // Squared lengths: half way back takes a quarter of the time.
    factor = DurationFactor((target - _from).SqrMagnitude(), _defaultSqrDifference);
    return true;
}

void ScaleController::ApplyProgress(bool appear, float progress) {
    GetTransform().SetLocalScale(_from + (Target(appear) - _from) * progress);
}

void ScaleController::ApplyTarget(bool appear) { GetTransform().SetLocalScale(Target(appear)); }

}  // namespace rollway
