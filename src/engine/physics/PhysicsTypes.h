#pragma once
// Plain data of the rigid-body world: body descriptions, notifications, query results.
// Positions and rotations are in the game's frame and pass to Bullet unchanged.
#include <cstdint>
#include <span>

#include "platform/Math.h"

namespace rollway::physics {

// Handle of a body; 0 is "no body". A destroyed body's handle never comes back to life.
using BodyId = uint32_t;
inline constexpr BodyId kNoBody = 0;

inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr float kDefaultMaxAngularSpeed = 50.0f;  // rad/s
inline constexpr int kMaxEventContacts = 4;              // what one contact manifold holds

enum class ShapeType : uint8_t { Box, Sphere, Capsule, TriangleMesh };

struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    Vector3 center;               // offset of the shape in the body's frame
    Vector3 size{1, 1, 1};        // box: full size
    float radius = 0.5f;          // sphere, capsule
    float height = 2.0f;          // capsule: full height, both caps included
    int axis = 1;                 // capsule: 0 = x, 1 = y, 2 = z
    // Triangle mesh (static colliders only). Copied when the body is created.
    std::span<const Vector3> vertices;
    std::span<const uint32_t> indices;  // three per triangle

    static ShapeDesc Box(Vector3 fullSize, Vector3 center = {}) {
        ShapeDesc s; s.type = ShapeType::Box; s.size = fullSize; s.center = center; return s;
    }
    static ShapeDesc Sphere(float radius, Vector3 center = {}) {
        ShapeDesc s; s.type = ShapeType::Sphere; s.radius = radius; s.center = center; return s;
    }
    static ShapeDesc Capsule(float radius, float height, int axis = 1, Vector3 center = {}) {
        ShapeDesc s; s.type = ShapeType::Capsule; s.radius = radius; s.height = height; s.axis = axis;
        s.center = center; return s;
    }
    static ShapeDesc Mesh(std::span<const Vector3> vertices, std::span<const uint32_t> indices) {
        ShapeDesc s; s.type = ShapeType::TriangleMesh; s.vertices = vertices; s.indices = indices; return s;
    }
};

// Freeze flags: position and rotation per world axis.
enum FreezeFlags : uint8_t {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 0,
    kFreezePositionY = 1 << 1,
    kFreezePositionZ = 1 << 2,
    kFreezeRotationX = 1 << 3,
    kFreezeRotationY = 1 << 4,
    kFreezeRotationZ = 1 << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

struct BodyDesc {
    ShapeDesc shape;
    bool isTrigger = false;        // reports overlaps, pushes nothing
    bool hasRigidBody = false;     // false: a static collider that never moves by itself
    bool isKinematic = false;      // rigid bodies only: moved by SetPose, pushes dynamic bodies
    float mass = 1.0f;             // rigid bodies; must be > 0 (kept for a later switch to dynamic)
    bool useGravity = true;
    float linearDrag = 0.0f;       // 1/s: each step v *= 1 / (1 + dt * drag)
    float angularDrag = 0.0f;
    float friction = 0.6f;         // contacts use the average of both bodies
    float restitution = 0.0f;      // bounciness, averaged the same way
    int layer = 0;                 // 0..31
    uint8_t freeze = kFreezeNone;  // FreezeFlags
    float maxAngularSpeed = kDefaultMaxAngularSpeed;
    bool continuousCollision = false;  // sweeps fast bodies against what they would tunnel through
    uintptr_t user = 0;            // handed back in notifications and query results
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};        // baked into the shape at creation
};

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

enum class ContactEventType : uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

struct ContactPoint {
    Vector3 point;       // on body B's surface
    Vector3 normal;      // unit, from body B toward body A
    float separation;    // negative while the bodies overlap
};

// One notification of a step. bodyA was created before bodyB; a component layer hands
// each side its own view (for B, flip the normals).
struct ContactEvent {
    ContactEventType type = ContactEventType::TriggerEnter;
    BodyId bodyA = kNoBody;
    BodyId bodyB = kNoBody;
    uintptr_t userA = 0;
    uintptr_t userB = 0;
    int contactCount = 0;  // CollisionEnter only; deepest point first
    ContactPoint contacts[kMaxEventContacts] = {};
    Vector3 relativeVelocity;  // CollisionEnter only: A's velocity minus B's as they met
};

struct RaycastHit {
    BodyId body = kNoBody;
    uintptr_t user = 0;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
};

// What a debug overlay needs to draw one body.
struct DebugBody {
    BodyId id = kNoBody;
    ShapeType shape = ShapeType::Box;
    Vector3 center;            // scaled, in the body's frame
    Vector3 size;              // box full size (scaled)
    float radius = 0.0f;
    float height = 0.0f;
    int axis = 1;
    std::span<const Vector3> meshVertices;  // scaled, in the body's frame
    std::span<const uint32_t> meshIndices;
    Pose pose;
    bool enabled = true;
    bool isTrigger = false;
    bool hasRigidBody = false;
    bool isKinematic = false;
    bool sleeping = false;
    int layer = 0;
};

}  // namespace rollway::physics
