#pragma once
// The level's time scale: normal speed at level start, the speed the player chooses with
// the speed button, pause and resume, and four fixed speeds on the digit keys 1 to 4 for
// play-testing. A held digit key wins while it is held; letting go of every digit key
// returns to the chosen speed, so a play-tester can fast-forward a moment and come back.
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class TimescaleManager : public Component {
    ROLLWAY_COMPONENT(TimescaleManager)
    static inline Ref<TimescaleManager> Instance;

    template <class V> void Reflect(V& v) {
        v("_paused", _paused);
        v("_slowed", _slowed);
        v("_defaultSpeed", _defaultSpeed);
        v("_accelerated", _accelerated);
        v("_maxSpeed", _maxSpeed);
    }

    bool Paused() const { return _isPaused; }
    void Pause();
    void Unpause();
    // The speed the game runs at when no digit key is held: takes effect at once unless
    // paused (then on unpausing) or a digit key is held (then when it is let go).
    void SetChosenSpeed(float speed);
    float ChosenSpeed() const { return _chosenSpeed; }

    void Awake() override;
    void Update() override;

    float _paused = 0.0f;
    float _slowed = 0.3f;
    float _defaultSpeed = 1.0f;
    float _accelerated = 1.5f;
    float _maxSpeed = 3.0f;
    float _currentSpeed = 1.0f;

private:
    // The speed of the first held digit key in the order 1, 2, 3, 4; false if none is held.
    bool HeldKeySpeed(float& speed) const;

    bool _isPaused = false;
    float _chosenSpeed = 1.0f;
    bool _keyHeld = false;  // a digit key set the speed in force
};

}  // namespace rollway
