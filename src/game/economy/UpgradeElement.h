#pragma once
// One permanent upgrade on offer before the first tap: a ladder of grades, a buy button
// with the price of the next grade, the grade number, and a block image shown instead of
// the button while the money does not cover the price. A purchase gives the element a
// short press bounce. The manager decides what a grade does; the element only shows it.
#include <optional>

#include "game/core/CustomCoroutine.h"
#include "game/economy/Grades.h"
#include "game/ui/presentation/AppearController.h"
#include "platform/AnimationCurve.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace rollway {

class UpgradeElement : public Component {
    ROLLWAY_COMPONENT(UpgradeElement)
    template <class V> void Reflect(V& v) {
        v("_preset", _preset);
        v("_pricePanel", _pricePanel);
        v("_button", _button);
        v("_blockImage", _blockImage);
        v("_priceText", _priceText);
        v("_levelText", _levelText);
        v("_levelMaxText", _levelMaxText);
        v("_appearController", _appearController);
        v("_pressDuration", _pressDuration);
        v("_pressDepth", _pressDepth);
        v("_restoreCurve", _restoreCurve);
    }

    void Awake() override;
    void Start() override;

    // The grade the player owns at level start. A saved grade outside the ladder (an
    // edited file, a ladder shortened since) is taken as the nearest grade it has.
    void Initialize(int startIndex);
    // Shows the block image instead of the button, or the other way round; only a change
    // of state does anything.
    void MarkAsBlocked(bool blocked);
    // Takes the next grade (only while buyable) and shows the one after.
    void Upgrade();
    // Stops selling and slides the element away.
    void Hide();

    bool UpgradedToFinal() const { return _currentIndex >= GradeCount() - 1; }
    // The price of the next grade; 0 at the final grade, where nothing is sold.
    int UpgradePrice() const;
    // The stat's value at the grade owned; 0 without a ladder.
    int Value() const;
    int Level() const { return _currentIndex; }
    bool Active() const { return _active; }
    bool HasLadder() const { return GradeCount() > 0; }
    int GradeCount() const;

    Asset<GradesPreset> _preset;
    Ref<SceneObject> _pricePanel;
    Ref<SceneObject> _button;
    Ref<SceneObject> _blockImage;
    Ref<Text> _priceText;
    Ref<Text> _levelText;
    Ref<SceneObject> _levelMaxText;
    Ref<AppearController> _appearController;
    float _pressDuration = 0.5f;
    float _pressDepth = 0.9f;
    AnimationCurve _restoreCurve = AnimationCurve::Linear01();

private:
    Routine Pressing();
    void ShowNextGrade();

    Vector3 _defaultScale{1, 1, 1};
    Vector3 _pressedScale{1, 1, 1};
    int _currentIndex = 0;
    int _maxIndex = 0;
    bool _active = false;
    std::optional<CustomCoroutine<>> _pressing;
};

}  // namespace rollway
