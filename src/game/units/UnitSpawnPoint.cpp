/*
 * Works out a spawn rectangle around the object once at start, then hands out random spots in it,
 * each lowering the count of units left.
 */
#include "game/units/UnitSpawnPoint.h"

#include "platform/Random.h"

namespace rollway {

void UnitSpawnPoint::Start() {
    const Vector3 p = GetTransform().Position();
    // The lengths reach both ways: x = 2 with 1.1 spans 0.9 to 3.1.
    _leftBotCorner = {p.x - _lengthX, p.y, p.z - _lengthZ};
    _rightTopCorner = {p.x + _lengthX, p.y, p.z + _lengthZ};
}

Vector3 UnitSpawnPoint::GetRandomSpawnPosition() {
    const float x = Random::Range(_leftBotCorner.x, _rightTopCorner.x);
    const float z = Random::Range(_leftBotCorner.z, _rightTopCorner.z);
    --_units;
    return {x, _platformHeight, z};
}

}  // namespace rollway
