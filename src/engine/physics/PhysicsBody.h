#pragma once
// One body as the world keeps it: its Bullet object, its shape and the settings the
// game gave it (Bullet holds some of them only in derived form, e.g. drag as damping).
#include <cstdint>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BodyShape.h"
#include "engine/physics/PhysicsTypes.h"

namespace rollway::physics {

struct Body {
    BodyId id = kNoBody;
    uint64_t serial = 0;   // creation order
    BodyShape shape;
    ShapeDesc shapeSource;           // what shape was built from (no mesh data)
    Vector3 shapeScale{1, 1, 1};
    std::unique_ptr<btRigidBody> rigid;
    btVector3 localInertia{0, 0, 0};  // for the body's mass as a dynamic body

    bool enabled = true;
    bool aabbPending = false;  // moved since the broadphase last saw it
    bool hasRigidBody = false;
    bool kinematic = false;
    bool trigger = false;
    bool useGravity = true;
    bool continuous = false;
    float mass = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.0f;
    float maxAngularSpeed = kDefaultMaxAngularSpeed;
    uint8_t freeze = kFreezeNone;
    int layer = 0;
    uintptr_t user = 0;
    Vector3 constantAcceleration;
    Vector3 velocityBeforeStep;  // dynamic bodies: the speed they met others with

    bool IsDynamic() const { return hasRigidBody && !kinematic; }
    bool IsStatic() const { return !hasRigidBody; }
};

inline Body* BodyOf(const btCollisionObject* object) {
    return object ? static_cast<Body*>(object->getUserPointer()) : nullptr;
}

}  // namespace rollway::physics
