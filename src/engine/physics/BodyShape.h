#pragma once
// The collision shape of one body, built from its description with the scale baked in.
// The shape sits centred on the body's centre of mass; the description's centre offset is
// the distance from the body's pose to that point.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsTypes.h"

namespace rollway::physics {

struct BodyShape {
    ShapeType type = ShapeType::Box;
    Vector3 center;        // scaled offset from the pose to the centre of mass
    Vector3 size;          // box full size, scaled
    float radius = 0.0f;
    float height = 0.0f;   // capsule full height, scaled
    int axis = 1;
    std::vector<Vector3> vertices;   // mesh, scaled, relative to the centre
    std::vector<uint32_t> indices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btCollisionShape> shape;

    // Radius of a sphere that fits inside the shape: the scale for continuous collision.
    float InnerRadius() const;
    // Whether a point given relative to the centre lies strictly inside. Meshes are
    // surfaces and contain nothing.
    bool Contains(const btVector3& local) const;
};

// Builds the shape, or returns false and names the fault in error.
bool BuildBodyShape(const ShapeDesc& desc, Vector3 scale, BodyShape& out, const char*& error);

}  // namespace rollway::physics
