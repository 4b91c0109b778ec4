/*
 * Keeps a label in step with an amount of money, either setting it at once or counting to it on
 * unscaled time. Every change goes through Show, which also records the number on screen, so a new
 * count starts from what the player sees. Counting needs Awake to have run and the object to be
 * active; otherwise the amount is set directly. The begin-draw event hides the display.
 */
#include "game/ui/hud/WalletUI.h"

#include <algorithm>
#include <string>

#include "game/core/GameStatesManager.h"
#include "game/progress/GameProgressManager.h"
#include "platform/Math.h"
#include "platform/Time.h"

namespace rollway {

void WalletUI::Awake() {
    _changingValue.emplace(this, [this](int finalValue) { return ChangingValue(finalValue); });
}

void WalletUI::Start() {
    if (GameStatesManager* hub = GameStatesManager::Instance.Get())
        _beginDraw = hub->BeginDrawPath.Subscribe([this] { OnBeginDrawPath(); });
}

void WalletUI::OnDestroy() { _beginDraw.Disconnect(); }

// If the reward is already marked as accrued, or there is no progress manager, the label stays at
// lastValue and currentValue goes unused.
void WalletUI::Initialize(int currentValue, int lastValue) {
    Show(lastValue);
    const GameProgressManager* progress = GameProgressManager::Instance.Get();
    if (progress && !progress->PlayerData().MoneyAccrued) {
        if (_changingValue && Object().ActiveInHierarchy()) _changingValue->Start(currentValue);
        else Show(currentValue);
    }
}

void WalletUI::ChangeValue(int value) {
    if (_changingValue && Object().ActiveInHierarchy()) {
        // A running count is replaced and the new one starts from what is shown now.
        _changingValue->Start(value);
    } else {
        Show(value);
    }
}

void WalletUI::OnBeginDrawPath() {
    if (AppearController* appearer = _appearController.Get()) appearer->Disable(0.0f);
    else Object().SetActive(false);
}

Routine WalletUI::ChangingValue(int finalValue) {
    // Fixed before the loop, because Show overwrites _currentValue on each step.
    const int start = _currentValue;
    float elapsed = 0.0f;
    co_await NextFrame();
    for (;;) {
        elapsed += Time::UnscaledDeltaTime();
        const float t = Progress(elapsed, _changingValueDuration);
        if (t >= 1.0f) break;
        const float a = std::clamp(_changingValueCurve.Evaluate(t), 0.0f, 1.0f);
        // Truncated to whole money: from 100 to 205, half way gives 152.5 and shows 152.
        Show(TruncToInt32(static_cast<float>(start) + (static_cast<float>(finalValue) - static_cast<float>(start)) * a));
        co_await NextFrame();
    }
    // The loop ends without drawing its last step, so the exact amount is set here.
    Show(finalValue);
}

void WalletUI::Show(int value) {
    _currentValue = value;
    if (Text* label = _value.Get()) label->SetText(std::to_string(value));
}

}  // namespace rollway
