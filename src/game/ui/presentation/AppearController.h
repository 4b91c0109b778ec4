#pragma once
// Shows and hides its object by animating one property between a disappeared and an
// appeared value, in real time (so menus also animate while the game is paused). A show
// or hide that interrupts the other starts from the value reached, and takes the share
// of the full duration that is left to go.
#include <optional>

#include "game/core/CustomCoroutine.h"
#include "platform/AnimationCurve.h"
#include "platform/Scene.h"

namespace rollway {

class AppearController : public Component {
    ROLLWAY_COMPONENT(AppearController)
    template <class V> void Reflect(V& v) {
        v("_appearingCurve", _appearingCurve);
        v("_appearingDuration", _appearingDuration);
        v("_disappearingCurve", _disappearingCurve);
        v("_disappearingDuration", _disappearingDuration);
        v("_disableWhenDisappear", _disableWhenDisappear);
    }

    // Show after delay seconds of real time; an inactive object is activated at once,
    // starting from its disappeared value.
    void Enable(float delay = 0.0f);
    // Hide after delay seconds of real time; nothing happens while the object is inactive.
    void Disable(float delay = 0.0f);
    float AppearingDuration() const { return _appearingDuration; }
    float DisappearingDuration() const { return _disappearingDuration; }
    bool Initialized() const { return _initialized; }

    // Jumps to a point between disappeared (0) and appeared (1), stopping any animation.
    virtual void SetManualAppearStep(float step);
    // Takes the current value as the appeared one and makes the routines.
    virtual void Initialize();
    virtual void SetDisappearedState() {}
    virtual Routine Appearing(float delay) = 0;
    virtual Routine Disappearing(float delay, bool disableWhenFinish) = 0;

    void Awake() override;

    AnimationCurve _appearingCurve = AnimationCurve::Linear01();
    float _appearingDuration = 0.5f;
    AnimationCurve _disappearingCurve = AnimationCurve::Linear01();
    float _disappearingDuration = 0.5f;
    bool _disableWhenDisappear = true;

protected:
    // The timing every kind shares: wait the delay, then move from the value reached to
    // the target along the curve, one step per frame, and end on the exact target.
    Routine Play(float delay, bool appear, bool disableWhenFinish);
    // Records the value to start from. False when it already is the target. factor
    // scales the full duration by how far there is to go.
    virtual bool CaptureStart(bool appear, float& factor) = 0;
    // start + (target - start) * progress, progress not clamped (curves may overshoot).
    virtual void ApplyProgress(bool appear, float progress) = 0;
    virtual void ApplyTarget(bool appear) = 0;
    // How much of the full duration a move of `distance` takes when a full move is
    // `full`; the full duration when there is no full move to compare with.
    static float DurationFactor(float distance, float full) { return full > 0.0f ? distance / full : 1.0f; }

    std::optional<CustomCoroutine<float>> _appearing;
    std::optional<CustomCoroutine<float, bool>> _disappearing;
    bool _initialized = false;
};

}  // namespace rollway
