#pragma once
// The rigid-body world over Bullet: bodies behind handles, one fixed step per Step call,
// trigger and collision notifications per step, and queries into caller-owned buffers.
//
// Repeatability: the same body state thrown into the same world gives bit-identical
// steps, whatever was simulated and removed before. The thrown body should enter the
// world last (create it, or switch it from kinematic to dynamic, right before the throw)
// and leave first (destroy it, or switch it back), so that no other body changes place.
//
// Notifications: triggers report every pair but static–static; collisions are reported
// for pairs with at least one dynamic body. A pair whose layers do not collide reports
// nothing.
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace rollway::physics {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // World ----------------------------------------------------------------------------
    void SetGravity(Vector3 gravity);  // default (0, -9.81, 0)
    Vector3 Gravity() const;
    // Layer pairs collide by default. A pair that does not collide gives no contacts,
    // no notifications of either kind, and no continuous-collision sweeps.
    void SetLayersCollide(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    uint32_t CollisionMask(int layer) const;

    // Exactly one step of dt seconds: no substeps, no banked time. Notifications of this
    // step are in Events() when it returns, until the next step. A body disabled or
    // destroyed while they are handed out still appears in them: check IsEnabled first.
    void Step(float dt);
    std::span<const ContactEvent> Events() const;

    // Bodies ---------------------------------------------------------------------------
    // Returns kNoBody (and logs why) for a description it cannot build.
    BodyId CreateBody(const BodyDesc& desc);
    void DestroyBody(BodyId id);  // no exit notification
    bool IsValid(BodyId id) const;
    int BodyCount() const;

    // A disabled body leaves the world without exit notifications. Enabled again it
    // starts at rest, and overlaps it is in are reported as enters after the next step.
    void SetEnabled(BodyId id, bool enabled);
    bool IsEnabled(BodyId id) const;

    // Kinematic bodies: setting the pose before each step is how they move (the step
    // derives their velocity from it, so they push dynamic bodies). Dynamic bodies are
    // placed there, keep their velocity, and wake up, so set their pose only when it was
    // changed from outside. Teleport also jumps a kinematic body without pushing anything
    // on the way.
    void SetPose(BodyId id, Vector3 position, Quaternion rotation);
    void Teleport(BodyId id, Vector3 position, Quaternion rotation);
    Pose GetPose(BodyId id) const;

    Vector3 Velocity(BodyId id) const;
    Vector3 AngularVelocity(BodyId id) const;            // rad/s
    void SetVelocity(BodyId id, Vector3 velocity);       // dynamic bodies; frozen axes stay 0
    void SetAngularVelocity(BodyId id, Vector3 angularVelocity);
    void AddVelocityChange(BodyId id, Vector3 delta);    // at once, whatever the mass
    void AddAngularVelocityChange(BodyId id, Vector3 delta);
    void AddImpulse(BodyId id, Vector3 impulse);         // at once, divided by the mass
    void AddTorqueImpulse(BodyId id, Vector3 impulse);   // at once, through the inertia
    void AddForce(BodyId id, Vector3 force);             // over the next step only
    void AddTorque(BodyId id, Vector3 torque);
    void SetConstantAcceleration(BodyId id, Vector3 acceleration);  // added every step
    Vector3 ConstantAcceleration(BodyId id) const;

    void SetKinematic(BodyId id, bool kinematic);  // a switch to dynamic starts at rest
    bool IsKinematic(BodyId id) const;
    bool IsDynamic(BodyId id) const;
    bool IsTrigger(BodyId id) const;
    void SetUseGravity(BodyId id, bool useGravity);
    bool UsesGravity(BodyId id) const;
    void SetFreeze(BodyId id, uint8_t freezeFlags);
    uint8_t Freeze(BodyId id) const;
    void SetMaxAngularSpeed(BodyId id, float radiansPerSecond);
    float MaxAngularSpeed(BodyId id) const;
    void SetLayer(BodyId id, int layer);
    int Layer(BodyId id) const;
    void SetUser(BodyId id, uintptr_t user);
    uintptr_t User(BodyId id) const;

    // Sleeping: only dynamic bodies sleep, after 2 s below 0.8 m/s and 1 rad/s (the same
    // for every body).
    bool IsSleeping(BodyId id) const;
    void WakeUp(BodyId id);
    void Sleep(BodyId id);  // stops the body and puts it to sleep

    // Queries --------------------------------------------------------------------------
    // Triggers are included. A body the ray starts inside is not reported, nor is the
    // back of a mesh triangle. An infinite distance is capped at 1e6.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit);
    // Bodies overlapping the sphere, in creation order; at most capacity of them.
    int OverlapSphere(Vector3 center, float radius, uint32_t layerMask, BodyId* out, int capacity);
    // Bodies the sphere meets on its way, in creation order; at most capacity of them.
    // Bodies that already overlap the sphere at its start are not reported.
    int SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                   uint32_t layerMask, RaycastHit* out, int capacity);

    // Debug ----------------------------------------------------------------------------
    // Every body, enabled or not, in creation order. Mesh spans stay valid until the body
    // is destroyed.
    void CollectDebugBodies(std::vector<DebugBody>& out) const;

    struct Impl;  // shared by the backend's source files

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace rollway::physics
