#include "game/core/TimescaleManager.h"

#include "platform/Input.h"
#include "platform/Time.h"

namespace rollway {

void TimescaleManager::Awake() {
    Instance = this;
    _currentSpeed = _defaultSpeed;
    Time::SetTimeScale(_defaultSpeed);
    _isPaused = false;
}

void TimescaleManager::Update() {
    if (_isPaused) return;
    // The first held key in the order 1, 2, 3, 4 wins.
    float speed;
    if (Input::GetKey(KeyCode::Alpha1)) speed = _slowed;
    else if (Input::GetKey(KeyCode::Alpha2)) speed = _defaultSpeed;
    else if (Input::GetKey(KeyCode::Alpha3)) speed = _accelerated;
    else if (Input::GetKey(KeyCode::Alpha4)) speed = _maxSpeed;
    else return;
    Time::SetTimeScale(speed);
    _currentSpeed = speed;
}

void TimescaleManager::Pause() {
    Time::SetTimeScale(_paused);
    _isPaused = true;
}

void TimescaleManager::Unpause() {
    Time::SetTimeScale(_currentSpeed);
    _isPaused = false;
}

}  // namespace rollway
