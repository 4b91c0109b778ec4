#pragma once
// The victory or defeat menu: shows the number of the level just played and counts the
// money reward up from 0 once the menu is in.
#include <string>

#include "game/ui/menus/MenuController.h"
#include "game/ui/presentation/OutlinedText.h"
#include "platform/AnimationCurve.h"
#include "platform/UI.h"

namespace rollway {

class EndgameMenu : public MenuController {
    ROLLWAY_COMPONENT(EndgameMenu)
    template <class V> void Reflect(V& v) {
        MenuController::Reflect(v);
        v("_rewardText", _rewardText);
        v("_levelNumber", _levelNumber);
        v("_rewardDelay", _rewardDelay);
        v("_changingValueDuration", _changingValueDuration);
        v("_changingValueCurve", _changingValueCurve);
    }

    // Starts a new count each call; an earlier count is left to run out.
    void SetReward(int reward);
    void SetLevelNumber(int number);

    Ref<Text> _rewardText;
    Ref<OutlinedText> _levelNumber;
    float _rewardDelay = 1.0f;
    float _changingValueDuration = 1.0f;
    AnimationCurve _changingValueCurve = AnimationCurve::Linear01();

private:
    Routine ChangingValue(Ref<Text> text, std::string prefix, int finalValue, float delay);
};

}  // namespace rollway
