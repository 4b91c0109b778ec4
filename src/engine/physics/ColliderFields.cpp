/*
 * Takes a snapshot of a collider's shape-related fields, compares two snapshots and turns one into
 * a shape description. ShapeTypeOf finds the type through dynamic casts; ReadColliderFields then
 * relies on that result for its unchecked static casts. SameFields tells whether anything changed,
 * and ShapeOf produces what BuildBodyShape consumes.
 */
#include "engine/physics/ColliderFields.h"

#include <cstring>

namespace rollway::physics {

namespace {

// Under == a NaN differs from itself, while equal bits match here; in return, 0.0 and -0.0 count
// as different.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(Vector3 a, Vector3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }

}  // namespace

bool ShapeTypeOf(const Collider& collider, ShapeType& type) {
    if (dynamic_cast<const BoxCollider*>(&collider)) type = ShapeType::Box;
    else if (dynamic_cast<const SphereCollider*>(&collider)) type = ShapeType::Sphere;
    else if (dynamic_cast<const CapsuleCollider*>(&collider)) type = ShapeType::Capsule;
    else if (dynamic_cast<const MeshCollider*>(&collider)) type = ShapeType::TriangleMesh;
    else return false;
    return true;
}

// Writes just the fields its type uses and leaves the others as out had them, so snapshots to be
// compared should start from the same defaults.
void ReadColliderFields(const Collider& collider, ShapeType type, const MeshData* mesh, ColliderFields& out) {
    out.type = type;
    out.center = collider._center;
    out.trigger = collider._isTrigger;
    out.friction = collider._friction;
    out.bounciness = collider._bounciness;
    switch (type) {
    case ShapeType::Box: out.size = static_cast<const BoxCollider&>(collider)._size; break;
    case ShapeType::Sphere: out.radius = static_cast<const SphereCollider&>(collider)._radius; break;
    case ShapeType::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        out.radius = capsule._radius;
        out.height = capsule._height;
        out.direction = capsule._direction;
        break;
    }
    case ShapeType::TriangleMesh:
        // A mesh is placed by its object alone.
        out.center = Vector3{};
        out.mesh = mesh;
        // The version is stored beside the address so that a mesh edited in place shows up as a
        // change once its version moves.
        out.meshVersion = mesh ? mesh->version : 0;
        break;
    }
}

bool SameFields(const ColliderFields& a, const ColliderFields& b) {
    return a.type == b.type && SameBits(a.center, b.center) && SameBits(a.size, b.size) && SameBits(a.radius, b.radius) &&
           SameBits(a.height, b.height) && a.direction == b.direction && a.trigger == b.trigger &&
           SameBits(a.friction, b.friction) && SameBits(a.bounciness, b.bounciness) && a.mesh == b.mesh &&
           a.meshVersion == b.meshVersion;
}

ShapeDesc ShapeOf(const ColliderFields& fields) {
    switch (fields.type) {
    case ShapeType::Box: return ShapeDesc::Box(fields.size, fields.center);
    case ShapeType::Sphere: return ShapeDesc::Sphere(fields.radius, fields.center);
    case ShapeType::Capsule: return ShapeDesc::Capsule(fields.radius, fields.height, fields.direction, fields.center);
    case ShapeType::TriangleMesh:
        // Without a mesh the description is empty, which BuildBodyShape refuses with an error.
        if (!fields.mesh) return ShapeDesc::Mesh({}, {});
        return ShapeDesc::Mesh(fields.mesh->vertices, fields.mesh->triangles);
    }
    return ShapeDesc{};
}

}  // namespace rollway::physics
