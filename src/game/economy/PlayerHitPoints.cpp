/*
 * Turns attack events from the game states hub into remaining hit points, a bar update and, at 0,
 * a defeat call. InitValue must have set a positive value first, since hits are ignored while the
 * value is 0.
 */
#include "game/economy/PlayerHitPoints.h"

#include <algorithm>

#include "game/core/GameStatesManager.h"
#include "game/ui/hud/PlayerHitPointsBar.h"
#include "platform/RunReport.h"

namespace rollway {

void PlayerHitPoints::Awake() { _HPBar = FindObjectOfType<PlayerHitPointsBar>(true); }

void PlayerHitPoints::Start() {
    if (GameStatesManager* hub = GameStatesManager::Instance.Get())
        _attacked = hub->PlayerAttacked.Subscribe([this](int damage) { OnPlayerAttacked(damage); });
}

void PlayerHitPoints::OnDestroy() { _attacked.Disconnect(); }

void PlayerHitPoints::InitValue(int hp) {
    PlayerStat::InitValue(hp);
    if (PlayerHitPointsBar* bar = _HPBar.Get()) bar->Initialize(hp);
    RunReport::SetLevelInt("hit_points.start", hp);
    RunReport::SetLevelInt("hit_points.end", hp);
}

// With 3 hit points, damage 5 leaves 0, not -2. A negative damage heals, but not past _maxValue.
void PlayerHitPoints::OnPlayerAttacked(int damage) {
    // Once at 0 the defeat has been fired; later arrivals change nothing.
    if (_currentValue <= 0) return;
    // In 64 bits, so a negative or huge damage cannot overflow before the clamp.
    const long long next = std::clamp(static_cast<long long>(_currentValue) - damage, 0LL,
                                      static_cast<long long>(std::max(_maxValue, 0)));
    _currentValue = static_cast<int>(next);
    if (PlayerHitPointsBar* bar = _HPBar.Get()) bar->SetValue(_currentValue);
    RunReport::SetLevelInt("hit_points.end", _currentValue);
    // Done last, so that code handling the defeat finds the value and the report already at 0.
    if (_currentValue <= 0)
        if (GameStatesManager* hub = GameStatesManager::Instance.Get()) hub->CallDefeat();
}

}  // namespace rollway
