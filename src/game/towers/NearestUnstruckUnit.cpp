/*
 * Finds the closest unit body in a sphere that is not in the caller's struck list, or null if
 * there is none. It only reads that list, so the caller must add the result before asking again.
 */
#include "game/towers/NearestUnstruckUnit.h"

#include <algorithm>
#include <limits>

namespace rollway {

bool Struck(const std::vector<Ref<SceneObject>>& struck, const SceneObject& object) {
    return std::any_of(struck.begin(), struck.end(), [&object](const Ref<SceneObject>& s) { return s == &object; });
}

Unit* NearestUnstruckUnit(const Vector3& origin, float radius, int layerMask, Collider** buffer, int capacity,
                          const std::vector<Ref<SceneObject>>& struck) {
    const int found = Physics::OverlapSphereNonAlloc(origin, radius, buffer, capacity, layerMask);
    Collider* best = nullptr;
    float bestSqr = std::numeric_limits<float>::max();
    for (int i = 0; i < found; ++i) {
        Collider* body = buffer[i];
        // A body that is not a unit's is no one to strike.
        if (!body || Struck(struck, body->Object()) || !body->Object().GetComponent<Unit>()) continue;
        // Measured to the body's position, not its surface: with a radius of 3, a wide body
        // centred 3.5 away can still overlap and compete with 12.25.
        const float d = (body->GetTransform().Position() - origin).SqrMagnitude();
        if (d < bestSqr) {
            best = body;
            bestSqr = d;
        }
    }
    return best ? best->Object().GetComponent<Unit>() : nullptr;
}

}  // namespace rollway
