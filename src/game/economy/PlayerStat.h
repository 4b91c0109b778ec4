#pragma once
// Base of the player's integer stats (hit points, money, drawing budget): a current and a
// maximum value, set together at level start.
#include "platform/Scene.h"
#include "platform/StateHasher.h"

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
    // Money, hit points and drawing budget each add their kind and both values.
    void HashState(StateHasher& hasher) const override {
        hasher.Add(std::string_view(TypeName()));
        hasher.Add(_currentValue);
        hasher.Add(_maxValue);
    }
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
