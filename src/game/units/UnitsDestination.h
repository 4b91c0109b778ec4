#pragma once
// The line the units make for on the player's side. A unit whose body enters its trigger
// volume hurts the player and leaves the field.
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class UnitsDestination : public Component {
    ROLLWAY_COMPONENT(UnitsDestination)
    template <class V> void Reflect(V& v) {
        v("_collider", _collider);
        v("_destinationRangeWidth", _destinationRangeWidth);
        v("_platformHeight", _platformHeight);
    }

    // A uniform point of the line.
    Vector3 GetRandomDestination() const;
    Vector3 LeftBound() const { return _leftBound; }
    Vector3 RightBound() const { return _rightBound; }

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    Ref<BoxCollider> _collider;  // sized by designers to span the line
    float _destinationRangeWidth = 3.0f;
    float _platformHeight = -0.65f;

private:
    Vector3 _leftBound{};
    Vector3 _rightBound{};
};

}  // namespace rollway
