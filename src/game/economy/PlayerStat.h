#pragma once
// Base of the player's integer stats (hit points, money, drawing budget): a current and a
// maximum value, set together at level start.
#include "platform/Scene.h"

namespace rollway {

class PlayerStat : public Component {
    ROLLWAY_COMPONENT(PlayerStat)
    template <class V> void Reflect(V& v) {
        v("_maxValue", _maxValue);
        v("_currentValue", _currentValue);
    }

    // Only its kinds are placed in scenes.
    ~PlayerStat() override = 0;

    virtual int Value() const { return _currentValue; }
    virtual void InitValue(int value) {
        _maxValue = value;
        _currentValue = value;
    }

protected:
    int _maxValue = 0;
    int _currentValue = 0;
};

inline PlayerStat::~PlayerStat() = default;

}  // namespace rollway
