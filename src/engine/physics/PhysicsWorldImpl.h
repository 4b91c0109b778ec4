#pragma once
// The inside of PhysicsWorld, shared by its source files.
#include <deque>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletWorldParts.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCapsuleAlgorithm.h"

namespace rollway::physics {

struct SweepHit {
    Body* body;
    float fraction;
    btVector3 point;
    btVector3 normal;
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Handles: slot index in the low 16 bits (plus one, so no handle is 0) and the slot's
    // generation in the high 16. Freed slots are reused oldest first.
    static constexpr uint32_t kIndexBits = 16;
    static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
    static constexpr uint32_t kMaxSlots = kIndexMask;

    Body* Find(BodyId id) const;
    Body* FindOrLog(BodyId id, const char* operation) const;
    Body* FindRigidOrLog(BodyId id, const char* operation) const;

    int GroupOf(const Body& body) const { return static_cast<int>(1u << body.layer); }
    int MaskOf(const Body& body) const { return static_cast<int>(collideMask[body.layer]); }
    btTransform CenterTransform(const Body& body, Vector3 position, Quaternion rotation) const;
    Pose PoseOf(const Body& body) const;

    void AddToWorld(Body& body);
    void ApplyMotionType(Body& body);   // mass and flags for static / kinematic / dynamic
    void ApplyGravity(Body& body);
    void ApplyDamping(Body& body);
    void ApplyFreeze(Body& body);
    void ApplyContinuous(Body& body);
    void ResetMotion(Body& body, const btTransform& centre);  // at rest at that pose
    void RefreshFilter(Body& body);     // after a layer or matrix change
    void MarkMoved(Body& body);
    void ForgetMoved(Body& body);
    void EnsureQueryAabbs();

    // Bullet's parts, in construction order.
    TriggerSensors sensors;  // outlives the algorithms that write to it
    SphereCapsuleFuncs sphereCapsule{sensors};
    btDefaultCollisionConfiguration configuration;
    TriggerRefreshingDispatcher dispatcher{&configuration};
    KinematicGridBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    LayerPairFilter pairFilter;
    SteppedDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    // A body whose shape desc and scale match a destroyed one takes that one's memory: its
    // built shape and its Bullet object, made afresh in place. A pooled object switched off
    // and on again (a projectile, a unit) then allocates nothing.
    std::unique_ptr<Body> TakeSpare(const BodyDesc& desc);
    void KeepSpare(std::unique_ptr<Body> body);
    static constexpr size_t kMostSpareBodies = 64;
    std::vector<std::unique_ptr<Body>> spareBodies;

    std::vector<std::unique_ptr<Body>> slots;
    std::vector<uint16_t> generations;
    std::deque<uint32_t> freeSlots;
    uint64_t nextSerial = 1;
    int liveBodies = 0;

    uint32_t collideMask[kLayerCount];
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    float dampingStep = 0.02f;   // the step length drag was converted for
    // Broadphase boxes are refreshed by steps; queries in between refresh what moved:
    // dynamic bodies after a step, and bodies given a pose since.
    bool dynamicsMoved = false;
    std::vector<Body*> movedBodies;

    ContactTracker tracker;
    std::vector<ContactEvent> events;

    // Query scratch, grown once.
    std::vector<Body*> overlapHits;
    std::vector<Body*> startOverlaps;
    std::vector<SweepHit> sweepHits;
};

}  // namespace rollway::physics
