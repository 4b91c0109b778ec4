#pragma once
// The player's hit-point bar: hidden until the first hit of the wave, then a fill and the
// number left, following each hit at once (no trailing bar yet). It hides again a while
// after the last hit, in game time, so it stays up while the game is paused.
#include <optional>

#include "game/core/CustomCoroutine.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace rollway {

class PlayerHitPointsBar : public Component {
    ROLLWAY_COMPONENT(PlayerHitPointsBar)
    template <class V> void Reflect(V& v) {
        v("_mainBar", _mainBar);
        v("_textValue", _textValue);
        v("_disableBarDelay", _disableBarDelay);
    }

    // A new maximum; the look before the first hit stays as the designer set it.
    void Initialize(int maxHitPoints);
    void SetValue(int nextHPValue);

    int MaxHP() const { return _maxHP; }
    int CurrentHP() const { return _currentHP; }

    Ref<Image> _mainBar;
    Ref<Text> _textValue;
    float _disableBarDelay = 4.0f;  // seconds of game time after the last hit

private:
    Routine DisablingBar();

    std::optional<CustomCoroutine<>> _disablingBar;
    int _maxHP = 0;
    int _currentHP = 0;
};

}  // namespace rollway
