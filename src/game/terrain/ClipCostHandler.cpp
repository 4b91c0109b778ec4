/*
 * Turns carved surface into spent points, keeps the bar in step and raises the events that open
 * and close drawing. Two flags gate this: _alreadyDrew lets the begin event go out once, and
 * _havePoints stops further charges when the budget is dry. Only RestorePoints resets them.
 */
#include "game/terrain/ClipCostHandler.h"

#include "game/core/GameStatesManager.h"
#include "game/terrain/ClipCostBar.h"

namespace rollway {

void ClipCostHandler::Awake() {
    _bar = FindObjectOfType<ClipCostBar>(true);
    _currentPoints = static_cast<float>(_maxPoints);
}

void ClipCostHandler::Start() {
    if (ClipCostBar* bar = _bar.Get()) {
        bar->Initialize();
        bar->SetValue(SafeFraction(_currentPoints, static_cast<float>(_maxPoints)), Value());
    }
}

int ClipCostHandler::Value() const { return TruncToInt32(_currentPoints); }

void ClipCostHandler::InitValue(int maxValue) {
    _maxPoints = maxValue;
    _currentPoints = static_cast<float>(maxValue);
    if (ClipCostBar* bar = _bar.Get()) {
        bar->Initialize();
        bar->SetValue(1.0f, _maxPoints);
    }
}

void ClipCostHandler::SubtractClippingPoints(float clippedVolume) {
    // A rebuild can measure a little more than before (simplification); that must neither
    // refund points nor start the drawing stage.
    if (!(clippedVolume > 0.0f) || !_havePoints) return;
    if (!_alreadyDrew) {
        _alreadyDrew = true;
        if (GameStatesManager* hub = GameStatesManager::Instance.Get()) hub->CallBeginDrawPath();
    }
    // With the default cost of 5 and 100 points, removing 2.5 leaves 87.5, which the bar shows as
    // 87.
    _currentPoints -= _clippingCost * clippedVolume;
    const float max = static_cast<float>(_maxPoints);
    if (_currentPoints > max) _currentPoints = max;
    if (_currentPoints <= 0.0f) {
        // The flag falls and the points reach zero before the event goes out, so its listeners
        // already see an empty budget and a carve made by one of them is not charged.
        _havePoints = false;
        _currentPoints = 0.0f;
        if (GameStatesManager* hub = GameStatesManager::Instance.Get()) hub->CallFinishDrawPath();
    }
    if (ClipCostBar* bar = _bar.Get()) bar->SetValue(SafeFraction(_currentPoints, max), Value());
}

void ClipCostHandler::RestorePoints() {
    _havePoints = true;
    _alreadyDrew = false;
    _currentPoints = static_cast<float>(_maxPoints);
}

void ClipCostHandler::SetBarValue(float value) {
    if (ClipCostBar* bar = _bar.Get()) bar->SetValue(value, TruncToInt32(static_cast<float>(_maxPoints) * value));
}

}  // namespace rollway
