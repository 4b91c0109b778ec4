/*
 * Moves an anchored position between two configured points, by hand through SetManualAppearStep or
 * through the CaptureStart, ApplyProgress and ApplyTarget steps. Initialize has to run first: it
 * finds the rectangle and measures the full distance. Without a rectangle it logs once, and the
 * later steps leave everything as it is.
 */
#include "game/ui/presentation/SlideController.h"

#include "platform/Log.h"

namespace rollway {

void SlideController::Initialize() {
    AppearController::Initialize();
    _rectTransform = GetComponent<RectTransform>();
    if (!_rectTransform) Log("SlideController on " + Object().Path() + " has no RectTransform to slide");
    _defaultSqrDistance = (_appearedPosition - _disappearedPosition).SqrMagnitude();
    if (!Object().ActiveSelf()) SetDisappearedState();
}

void SlideController::SetDisappearedState() {
    if (RectTransform* r = _rectTransform.Get()) r->_anchoredPosition = _disappearedPosition;
}

void SlideController::SetManualAppearStep(float step) {
    AppearController::SetManualAppearStep(step);
    if (RectTransform* r = _rectTransform.Get())
        r->_anchoredPosition = _disappearedPosition + (_appearedPosition - _disappearedPosition) * Clamp01(step);
}

bool SlideController::CaptureStart(bool appear, float& factor) {
    RectTransform* r = _rectTransform.Get();
    // False means there is nothing to animate, either for want of a rectangle or because it is
    // already there; factor is then left unset.
    if (!r) return false;
    _from = r->_anchoredPosition;
    const Vector2 target = Target(appear);
    if (_from == target) return false;
    // Both lengths are squared: with 50 of 100 units left, 2500 is set against 10000.
    factor = DurationFactor((target - _from).SqrMagnitude(), _defaultSqrDistance);
    return true;
}

void SlideController::ApplyProgress(bool appear, float progress) {
    if (RectTransform* r = _rectTransform.Get()) r->_anchoredPosition = _from + (Target(appear) - _from) * progress;
}

void SlideController::ApplyTarget(bool appear) {
    if (RectTransform* r = _rectTransform.Get()) r->_anchoredPosition = Target(appear);
}

}  // namespace rollway
