#pragma once
// What a debug overlay needs to draw the current world's colliders: each registered
// collider's body as the world has it (scaled shape, pose, trigger, sleeping...).
// The components' public fields (_center, _size, _radius, _height, _direction, _mesh,
// _isTrigger) with their transforms describe the same shapes for a drawer that prefers
// to read the scene.
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace rollway {
class Collider;
}

namespace rollway::physics {

struct ColliderDebugShape {
    const Collider* collider = nullptr;
    DebugBody body;
};

// Fills out (cleared first) with the enabled bodies of the current world's colliders, in
// body creation order. Empty without a physics system.
void CollectColliderDebugShapes(std::vector<ColliderDebugShape>& out);

}  // namespace rollway::physics
