#include "game/ui/hud/PlayerHitPointsBar.h"

#include <algorithm>
#include <string>

#include "platform/Math.h"
#include "platform/Time.h"

namespace rollway {

void PlayerHitPointsBar::Initialize(int maxHitPoints) {
    // Made here rather than on creation: the bar's object sleeps until the first hit.
    if (!_substrateMoving) {
        _substrateMoving.emplace(this, [this] { return SubstrateMoving(); });
        _disablingBar.emplace(this, [this] { return DisablingBar(); });
        // Its appear controllers have not been created either. Each one takes the look
        // it sees as its shown look; once, before any of them has changed it.
        if (UIElement* uie = _uie.Get()) uie->Initialize();
    }
    _maxHP = maxHitPoints;
    _currentHP = maxHitPoints;
    _nextHP = maxHitPoints;
}

void PlayerHitPointsBar::SetValue(int nextHPValue) {
    if (!_substrateMoving) Initialize(_maxHP);
    // Also while the bar is fading out after an earlier hit: a hit brings it back rather
    // than letting the fade switch it off, trail and all.
    if (UIElement* uie = _uie.Get()) uie->Enable(0.0f);
    else if (!Object().ActiveSelf()) Object().SetActive(true);
    _nextHP = nextHPValue;
    if (Image* bar = _mainBar.Get())
        bar->_fillAmount = SafeFraction(static_cast<float>(nextHPValue), static_cast<float>(_maxHP));
    _substrateMoving->Start();
    _disablingBar->Start();
}

Routine PlayerHitPointsBar::SubstrateMoving() {
    const Image* substrate = _substrateBar.Get();
    const Image* main = _mainBar.Get();
    const float s0 = substrate ? substrate->_fillAmount : 0.0f;
    const float s1 = main ? main->_fillAmount : 0.0f;
    // Proportional to the share lost: 20 % of the bar at 0.05 s per percent trails for 1 s.
    const float duration = _substrateDurationPerPercent * ((s0 - s1) / 0.01f);
    const float h0 = static_cast<float>(_currentHP);
    const float h1 = static_cast<float>(_nextHP);
    const int target = _nextHP;
    float elapsed = 0.0f;
    co_await NextFrame();
    for (;;) {
        elapsed += Time::DeltaTime();
        const float t = Progress(elapsed, duration);
        if (t >= 1.0f) break;
        const float a = _substrateCurve.Evaluate(t);
        if (Image* s = _substrateBar.Get()) s->_fillAmount = s0 + (s1 - s0) * a;
        ShowNumber(TruncToInt32(h0 + (h1 - h0) * std::clamp(a, 0.0f, 1.0f)));
        co_await NextFrame();
    }
    if (Image* s = _substrateBar.Get()) s->_fillAmount = s1;
    ShowNumber(target);
}

Routine PlayerHitPointsBar::DisablingBar() {
    co_await WaitSeconds(_disableBarDelay);
    if (UIElement* uie = _uie.Get()) uie->Disable(0.0f);
    else Object().SetActive(false);
}

void PlayerHitPointsBar::ShowNumber(int value) {
    _currentHP = value;
    if (Text* label = _textValue.Get()) label->SetText(std::to_string(value));
}

}  // namespace rollway
