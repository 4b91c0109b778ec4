#pragma once
// The jump query of the tesla's chain and of the lightning's forks: the unit nearest to a
// point, among the unit bodies overlapping a sphere around it, that this chain has not
// struck yet. Only the first `capacity` bodies found are considered.
#include <vector>

#include "game/units/Unit.h"
#include "platform/Physics.h"
#include "platform/Ref.h"

namespace rollway {

// `struck` holds the struck units' objects. Ties go to the body found first.
Unit* NearestUnstruckUnit(const Vector3& origin, float radius, int layerMask, Collider** buffer, int capacity,
                          const std::vector<Ref<SceneObject>>& struck);

bool Struck(const std::vector<Ref<SceneObject>>& struck, const SceneObject& object);

}  // namespace rollway
