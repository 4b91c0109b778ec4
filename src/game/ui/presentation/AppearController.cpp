/*
 * Runs the show and hide timing, while derived classes supply the animated value. Enable and
 * Disable each stop the opposite routine before starting their own, so two animations do not write
 * the same value at once.
 */
#include "game/ui/presentation/AppearController.h"

#include "platform/Time.h"

namespace rollway {

void AppearController::Awake() {
    if (!_initialized) Initialize();
}

void AppearController::Initialize() {
    _initialized = true;
    _appearing.emplace(this, [this](float delay) { return Appearing(delay); });
    _disappearing.emplace(this, [this](float delay, bool disable) { return Disappearing(delay, disable); });
}

void AppearController::Enable(float delay) {
    // Enable can come before Awake, and the routines must exist before they are started or
    // stopped.
    if (!_initialized) Initialize();
    SceneObject& o = Object();
    if (!o.ActiveSelf()) {
        // Set before activation, so the object does not flash at its full value while the delay
        // runs.
        SetDisappearedState();
        o.SetActive(true);
    }
    _disappearing->Stop();
    _appearing->Start(delay);
}

void AppearController::Disable(float delay) {
    if (!_initialized) Initialize();
    if (!Object().ActiveInHierarchy()) return;
    _appearing->Stop();
    _disappearing->Start(delay, _disableWhenDisappear);
}

// The base only activates the object and stops both routines; the step is left to overrides.
void AppearController::SetManualAppearStep(float) {
    if (!_initialized) Initialize();
    if (!Object().ActiveSelf()) Object().SetActive(true);
    _appearing->Stop();
    _disappearing->Stop();
}

Routine AppearController::Play(float delay, bool appear, bool disableWhenFinish) {
    co_await WaitRealSeconds(delay);
    float factor = 1.0f;
    // Already there: nothing moves, and a hide that ends here leaves the object on.
    if (!CaptureStart(appear, factor)) co_return;
    const AnimationCurve& curve = appear ? _appearingCurve : _disappearingCurve;
    // A half-finished move is shorter: 0.5 seconds with factor 0.4 takes 0.2.
    const float duration = (appear ? _appearingDuration : _disappearingDuration) * factor;
    if (duration > 0.0f) {
        float timer = 0.0f;
        float r = 0.0f;
        while (r < 1.0f) {
            timer += Time::UnscaledDeltaTime();
            r = Progress(timer, duration);
            ApplyProgress(appear, curve.Evaluate(r));
            co_await NextFrame();
        }
    }
    // Also covers a zero duration and a curve that does not end at 1.
    ApplyTarget(appear);
    if (!appear && disableWhenFinish) Object().SetActive(false);
}

}  // namespace rollway
