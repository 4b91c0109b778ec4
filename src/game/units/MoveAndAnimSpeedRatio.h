#pragma once
// Ties a unit's walking animation to its speed: at _movementSpeedRatio units per second
// the walk plays at _defaultMoveAnimSpeed.
#include "platform/Math.h"
#include "platform/Scene.h"

namespace rollway {

class MoveAndAnimSpeedRatio : public Component {
    ROLLWAY_COMPONENT(MoveAndAnimSpeedRatio)
    template <class V> void Reflect(V& v) {
        v("_movementSpeedRatio", _movementSpeedRatio);
        v("_defaultMoveAnimSpeed", _defaultMoveAnimSpeed);
    }

    // A ratio of 0 or less would divide by zero: the walk then stands still.
    float GetAnimationSpeed(float currentMovementSpeed) const {
        return _defaultMoveAnimSpeed * SafeFraction(currentMovementSpeed, _movementSpeedRatio);
    }

    float _movementSpeedRatio = 1.0f;
    float _defaultMoveAnimSpeed = 1.0f;
};

}  // namespace rollway
