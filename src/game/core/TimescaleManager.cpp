/*
 * Keeps the speed in force apart from the chosen one, so a held digit key can override the choice
 * without losing it. Pausing changes only the engine's scale and a flag, leaving both speeds
 * intact for resuming.
 */
#include "game/core/TimescaleManager.h"

#include "platform/Input.h"
#include "platform/Time.h"

namespace rollway {

void TimescaleManager::Awake() {
    Instance = this;
    _currentSpeed = _defaultSpeed;
    _chosenSpeed = _defaultSpeed;
    Time::SetTimeScale(_defaultSpeed);
    _isPaused = false;
    _keyHeld = false;
}

bool TimescaleManager::HeldKeySpeed(float& speed) const {
    // The first held key in the order 1, 2, 3, 4 wins.
    if (Input::GetKey(KeyCode::Alpha1)) speed = _slowed;
    else if (Input::GetKey(KeyCode::Alpha2)) speed = _defaultSpeed;
    else if (Input::GetKey(KeyCode::Alpha3)) speed = _accelerated;
    else if (Input::GetKey(KeyCode::Alpha4)) speed = _maxSpeed;
    else return false;
    return true;
}

void TimescaleManager::Update() {
    // Keys are not read during a pause, so one let go meanwhile is noticed in the first update
    // after it.
    if (_isPaused) return;
    float speed;
    if (HeldKeySpeed(speed)) {
        _keyHeld = true;
    } else if (_keyHeld) {
        speed = _chosenSpeed;  // the last digit key was let go
        _keyHeld = false;
    } else {
        return;
    }
    Time::SetTimeScale(speed);
    _currentSpeed = speed;
}

void TimescaleManager::SetChosenSpeed(float speed) {
    _chosenSpeed = speed;
    if (_keyHeld) return;
    _currentSpeed = speed;
    if (!_isPaused) Time::SetTimeScale(speed);
}

void TimescaleManager::Pause() {
    Time::SetTimeScale(_paused);
    _isPaused = true;
}

void TimescaleManager::Unpause() {
    // Picks up a speed chosen during the pause, as SetChosenSpeed has stored it here.
    Time::SetTimeScale(_currentSpeed);
    _isPaused = false;
}

}  // namespace rollway
