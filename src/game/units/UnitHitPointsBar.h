#pragma once
// The hit-point bar floating above a unit. It shows on the first hit, drops at once to the
// new fraction while a lighter bar behind it trails down, and hides a few seconds after
// the last hit.
#include <optional>

#include "game/core/CustomCoroutine.h"
#include "game/ui/presentation/UIElement.h"
#include "platform/AnimationCurve.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace rollway {

class UnitHitPointsBar : public Component {
    ROLLWAY_COMPONENT(UnitHitPointsBar)
    template <class V> void Reflect(V& v) {
        v("_uie", _uie);
        v("_mainBar", _mainBar);
        v("_substrateBar", _substrateBar);
        v("_disableBarDelay", _disableBarDelay);
        v("_substrateDurationPerPercent", _substrateDurationPerPercent);
        v("_substrateCurve", _substrateCurve);
    }

    // value: the unit's hit points as a fraction of full.
    void SetValue(float value);
    // The unit left the field: full and hidden again, once the bar has been used.
    void Restore();
    // Sets up what the first hit needs, so that it takes no memory in the middle of a wave.
    void Prepare();
    // Whether the bar has been shown since the unit was made.
    bool Initialized() const { return _initialized; }

    Ref<UIElement> _uie;
    Ref<Image> _mainBar;
    Ref<Image> _substrateBar;
    float _disableBarDelay = 4.0f;
    float _substrateDurationPerPercent = 0.025f;
    AnimationCurve _substrateCurve = AnimationCurve::Linear01();

private:
    Routine SubstrateMoving();
    Routine DisablingBar();

    std::optional<CustomCoroutine<>> _substrateMoving;
    std::optional<CustomCoroutine<>> _disablingBar;
    bool _initialized = false;
};

}  // namespace rollway
