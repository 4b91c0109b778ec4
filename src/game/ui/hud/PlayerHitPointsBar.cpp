#include "game/ui/hud/PlayerHitPointsBar.h"

#include <string>

#include "platform/Math.h"

namespace rollway {

void PlayerHitPointsBar::Initialize(int maxHitPoints) {
    _maxHP = maxHitPoints;
    _currentHP = maxHitPoints;
    // Made here rather than on creation: the bar's object sleeps until the first hit.
    if (!_disablingBar) _disablingBar.emplace(this, [this] { return DisablingBar(); });
}

void PlayerHitPointsBar::SetValue(int nextHPValue) {
    if (!Object().ActiveSelf()) Object().SetActive(true);
    _currentHP = nextHPValue;
    if (Image* bar = _mainBar.Get())
        bar->_fillAmount = SafeFraction(static_cast<float>(nextHPValue), static_cast<float>(_maxHP));
    if (Text* label = _textValue.Get()) label->SetText(std::to_string(nextHPValue));
    if (_disablingBar) _disablingBar->Start();
}

Routine PlayerHitPointsBar::DisablingBar() {
    co_await WaitSeconds(_disableBarDelay);
    Object().SetActive(false);
}

}  // namespace rollway
