/*
 * Fills in the end-of-level figures: the wave number at once, the reward as a count from 0. The
 * count runs as a routine on unscaled time, after a real-time delay measured from the SetReward
 * call, not from the menu's appearance.
 */
#include "game/ui/menus/EndgameMenu.h"

#include <algorithm>
#include <utility>

#include "platform/Math.h"
#include "platform/Time.h"

namespace rollway {

void EndgameMenu::SetLevelNumber(int number) {
    if (OutlinedText* label = _levelNumber.Get()) label->SetText("WAVE " + std::to_string(number));
}

void EndgameMenu::SetReward(int reward) {
    if (Text* label = _rewardText.Get()) label->SetText("0");
    StartRoutine(ChangingValue(_rewardText, "", reward, _rewardDelay));
}

// Text reference and prefix are taken by value because the routine outlives the call that started
// it.
Routine EndgameMenu::ChangingValue(Ref<Text> text, std::string prefix, int finalValue, float delay) {
    co_await WaitRealSeconds(delay);
    const int start = 0;
    float elapsed = 0.0f;
    co_await NextFrame();
    for (;;) {
        elapsed += Time::UnscaledDeltaTime();
        const float t = Progress(elapsed, _changingValueDuration);
        if (t >= 1.0f) break;
        const float a = std::clamp(_changingValueCurve.Evaluate(t), 0.0f, 1.0f);
        const int value = TruncToInt32(static_cast<float>(start) + (static_cast<float>(finalValue) - static_cast<float>(start)) * a);
        // The label is looked up again after each wait, so one that has gone meanwhile is skipped.
        if (Text* label = text.Get()) label->SetText(prefix + std::to_string(value));
        co_await NextFrame();
    }
    if (Text* label = text.Get()) label->SetText(prefix + std::to_string(finalValue));
}

}  // namespace rollway
