#pragma once
// The fields of a collider that shape its body. They are read every step, so that a
// change made by game code (a bigger range, a trigger switched on) rebuilds the body.
#include <cstdint>

#include "engine/physics/PhysicsTypes.h"
#include "platform/MeshData.h"
#include "platform/Physics.h"

namespace rollway::physics {

struct ColliderFields {
    ShapeType type = ShapeType::Box;
    Vector3 center;
    Vector3 size;
    float radius = 0.0f;
    float height = 0.0f;
    int direction = 1;
    bool trigger = false;
    float friction = 0.0f;
    float bounciness = 0.0f;
    const MeshData* mesh = nullptr;
    uint32_t meshVersion = 0;
};

// The shape a collider type stands for; false for a collider with no shape of its own.
bool ShapeTypeOf(const Collider& collider, ShapeType& type);
// Reads the fields of a collider whose shape type is known (no type test per step).
void ReadColliderFields(const Collider& collider, ShapeType type, const MeshData* mesh, ColliderFields& out);
// Bit for bit, so that a NaN a designer typed does not rebuild the body every step.
bool SameFields(const ColliderFields& a, const ColliderFields& b);
// The shape part of a body description; meshes point into *mesh.
ShapeDesc ShapeOf(const ColliderFields& fields);

}  // namespace rollway::physics
