#pragma once
// The level's time scale: normal speed at level start, pause and resume, and four fixed
// speeds on the digit keys 1 to 4 for play-testing.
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

    void Awake() override;
    void Update() override;

    float _paused = 0.0f;
    float _slowed = 0.3f;
    float _defaultSpeed = 1.0f;
    float _accelerated = 1.5f;
    float _maxSpeed = 3.0f;
    float _currentSpeed = 1.0f;

private:
    bool _isPaused = false;
};

}  // namespace rollway
