#pragma once
// The player's hit-point bar: hidden until the first hit of the wave. Each hit drops the
// main fill at once, while a trailing "substrate" fill and the number follow over a time
// proportional to the share lost. The bar hides again a while after the last hit, in game
// time, so it stays up while the game is paused.
#include <optional>

#include "game/core/CustomCoroutine.h"
#include "game/ui/presentation/UIElement.h"
#include "platform/AnimationCurve.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace rollway {

class PlayerHitPointsBar : public Component {
    ROLLWAY_COMPONENT(PlayerHitPointsBar)
    template <class V> void Reflect(V& v) {
        v("_uie", _uie);
        v("_mainBar", _mainBar);
        v("_substrateBar", _substrateBar);
        v("_textValue", _textValue);
        v("_disableBarDelay", _disableBarDelay);
        v("_substrateDurationPerPercent", _substrateDurationPerPercent);
        v("_substrateCurve", _substrateCurve);
    }

    // A new maximum; the look before the first hit stays as the designer set it.
    void Initialize(int maxHitPoints);
    void SetValue(int nextHPValue);

    int MaxHP() const { return _maxHP; }
    // The number shown, which trails behind the hit points after a hit.
    int CurrentHP() const { return _currentHP; }
    bool Trailing() const { return _substrateMoving && _substrateMoving->IsProcessing(); }

    Ref<UIElement> _uie;
    Ref<Image> _mainBar;
    Ref<Image> _substrateBar;
    Ref<Text> _textValue;
    float _disableBarDelay = 4.0f;                // seconds of game time after the last hit
    float _substrateDurationPerPercent = 0.05f;   // trailing seconds per percent of the bar lost
    AnimationCurve _substrateCurve = AnimationCurve::Linear01();

private:
    Routine SubstrateMoving();
    Routine DisablingBar();
    void ShowNumber(int value);

    std::optional<CustomCoroutine<>> _substrateMoving;
    std::optional<CustomCoroutine<>> _disablingBar;
    int _maxHP = 0;
    int _currentHP = 0;
    int _nextHP = 0;
};

}  // namespace rollway
