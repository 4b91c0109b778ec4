/*
 * Plugs sliding into the appear and disappear routine of AppearController. Appearing and
 * Disappearing share one Play call, and its direction flag picks the end point through Target.
 */
#pragma once
// Slides its interface rectangle between two anchored positions.
#include "game/ui/presentation/AppearController.h"
#include "platform/UI.h"

namespace rollway {

class SlideController : public AppearController {
    ROLLWAY_COMPONENT(SlideController)
    template <class V> void Reflect(V& v) {
        AppearController::Reflect(v);
        v("_appearedPosition", _appearedPosition);
        v("_disappearedPosition", _disappearedPosition);
    }

    Vector2 AppearedPosition() const { return _appearedPosition; }
    Vector2 DisappearedPosition() const { return _disappearedPosition; }

    void SetManualAppearStep(float step) override;
    void Initialize() override;
    void SetDisappearedState() override;
    Routine Appearing(float delay) override { return Play(delay, true, false); }
    Routine Disappearing(float delay, bool disableWhenFinish) override { return Play(delay, false, disableWhenFinish); }

    // Both ends are settings; unlike the scale version, the place where the rectangle stands at
    // Initialize is not taken as the appeared one.
    Vector2 _appearedPosition{};
    Vector2 _disappearedPosition{};
    Ref<RectTransform> _rectTransform;
    // Squared distance between the two ends, set in Initialize; changing either end later leaves
    // it stale until Initialize runs again.
    float _defaultSqrDistance = 0.0f;

protected:
    bool CaptureStart(bool appear, float& factor) override;
    void ApplyProgress(bool appear, float progress) override;
    void ApplyTarget(bool appear) override;

private:
    Vector2 Target(bool appear) const { return appear ? _appearedPosition : _disappearedPosition; }
    // Where the current run began, stored by CaptureStart for ApplyProgress.
    Vector2 _from{};
};

}  // namespace rollway
