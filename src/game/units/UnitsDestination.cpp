#include "game/units/UnitsDestination.h"

#include "game/units/Unit.h"
#include "platform/Random.h"

namespace rollway {

void UnitsDestination::Start() {
    const Vector3 p = GetTransform().Position();
    _leftBound = {p.x - _destinationRangeWidth, _platformHeight, p.z};
    _rightBound = {p.x + _destinationRangeWidth, _platformHeight, p.z};
}

Vector3 UnitsDestination::GetRandomDestination() const {
    const float t = Random::Range(0.0f, 1.0f);
    return _leftBound + (_rightBound - _leftBound) * t;
}

void UnitsDestination::OnTriggerEnter(Collider& other) {
    // Only the unit's own capsule carries the Unit: its projectile catcher never arrives.
    Unit* unit = other.GetComponent<Unit>();
    if (!unit) return;
    unit->AttackPlayer();
    unit->Disable(false);
}

}  // namespace rollway
