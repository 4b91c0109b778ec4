/*
 * Plugs scaling into the appear and disappear routine of AppearController. Both directions run
 * through the same Play call and differ only in the flag that Target turns into an end scale.
 */
#pragma once
// Scales its object between a disappeared scale and the scale it had when initialised.
#include "game/ui/presentation/AppearController.h"

namespace rollway {

class ScaleController : public AppearController {
    ROLLWAY_COMPONENT(ScaleController)
    template <class V> void Reflect(V& v) {
        AppearController::Reflect(v);
        v("_disappearedScale", _disappearedScale);
    }

    void SetManualAppearStep(float step) override;
    void Initialize() override;
    void SetDisappearedState() override;
    Routine Appearing(float delay) override { return Play(delay, true, false); }
    Routine Disappearing(float delay, bool disableWhenFinish) override { return Play(delay, false, disableWhenFinish); }

    Vector3 _disappearedScale{0, 0, 0};
    // Replaced in Initialize by the object's own scale and not reflected, so it is not a setting.
    Vector3 _defaultScale{1, 1, 1};
    float _defaultSqrDifference = 0.0f;

protected:
    bool CaptureStart(bool appear, float& factor) override;
    void ApplyProgress(bool appear, float progress) override;
    void ApplyTarget(bool appear) override;

private:
    Vector3 Target(bool appear) const { return appear ? _defaultScale : _disappearedScale; }
    // The scale at the start of the current run, so a reversed animation sets off from where it
    // was.
    Vector3 _from{};
};

}  // namespace rollway
