#pragma once
// The money display of the heads-up display. Visible from level start until the first
// paying carve, while money can still be spent on upgrades and rerolls; then it hides for
// the rest of the level. New amounts are counted to over a short time, in real time so
// the count also runs during a pause.
#include <optional>

#include "game/core/CustomCoroutine.h"
#include "game/ui/presentation/AppearController.h"
#include "platform/AnimationCurve.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace rollway {

class WalletUI : public Component {
    ROLLWAY_COMPONENT(WalletUI)
    template <class V> void Reflect(V& v) {
        v("_value", _value);
        v("_changingValueDuration", _changingValueDuration);
        v("_changingValueCurve", _changingValueCurve);
        v("_appearController", _appearController);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shows lastValue and, when the stored record holds a reward not shown yet, counts up
    // to currentValue.
    void Initialize(int currentValue, int lastValue);
    // Counts to a new amount while visible, sets it at once while hidden.
    void ChangeValue(int value);
    void OnBeginDrawPath();

    int ShownValue() const { return _currentValue; }
    bool Counting() const { return _changingValue && _changingValue->IsProcessing(); }

    Ref<Text> _value;
    float _changingValueDuration = 1.0f;
    AnimationCurve _changingValueCurve = AnimationCurve::Linear01();
    Ref<AppearController> _appearController;  // hides the wallet

private:
    Routine ChangingValue(int finalValue);
    void Show(int value);

    int _currentValue = 0;
    std::optional<CustomCoroutine<int>> _changingValue;
    ScopedConnection _beginDraw;
};

}  // namespace rollway
