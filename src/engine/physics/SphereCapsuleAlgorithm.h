#pragma once
// Sphere against capsule in closed form: the sphere's centre against the capsule's core
// segment. Bullet would run its general convex test (GJK and penetration depth) for these
// pairs, and they are the common ones of a wave: the towers' range spheres and the blast
// and strike queries against every unit's capsule.
// A trigger pair the step tests, with no dynamic body in it, keeps its state in the world's
// TriggerSensors instead of a manifold; the decision is the one the manifold would hold.
#include <btBulletCollisionCommon.h>

#include "engine/physics/TriggerSensors.h"

namespace rollway::physics {

class SphereCapsuleAlgorithm : public btActivatingCollisionAlgorithm {
public:
    SphereCapsuleAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                           const btCollisionObjectWrapper* body1, bool capsuleFirst, TriggerSensors* sensors);
    ~SphereCapsuleAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;  // continuous collision sweeps the broadphase instead
    }
    // The step's test of a pair straight from its bodies, for a pair kept as a sensor;
    // false (and nothing done) for a pair kept in a manifold.
    bool TestSensor(const btCollisionObject* body0, const btCollisionObject* body1);
    static bool IsSphereCapsulePair(const btCollisionObject* a, const btCollisionObject* b) {
        const int ta = a->getCollisionShape()->getShapeType();
        const int tb = b->getCollisionShape()->getShapeType();
        return (ta == SPHERE_SHAPE_PROXYTYPE && tb == CAPSULE_SHAPE_PROXYTYPE) ||
               (ta == CAPSULE_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE);
    }
    void getAllContactManifolds(btManifoldArray& manifoldArray) override {
        if (manifold_) manifoldArray.push_back(manifold_);
    }

    // Registered for both orders of the pair. Pairs the step tests are given the sensors;
    // closest-point queries are not, and always fill the manifold they are handed.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        CreateFunc(bool capsuleFirst, TriggerSensors* sensors) : sensors_(sensors) { m_swapped = capsuleFirst; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;

    private:
        TriggerSensors* sensors_;
    };

private:
    // Separation of the two shapes and the contact Bullet's general test would report.
    struct Contact {
        btScalar separation;
        bool near;         // within reach; normal and point are set only then
        btVector3 normal;  // from body 1 towards body 0
        btVector3 point;   // on body 1
    };
    Contact Closest(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1, btScalar reach) const;
    void Sense(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);
    bool SensorTouches(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                       const Contact& c) const;

    btPersistentManifold* manifold_ = nullptr;  // made and owned by this algorithm
    bool capsuleFirst_;
    TriggerSensors* sensors_ = nullptr;
    uint32_t sensorSlot_ = TriggerSensors::kNoSlot;
    btScalar breakingThreshold_ = 0.0f;
};

// Puts the closed-form test in place of Bullet's for sphere–capsule pairs, for contacts
// and for closest-point queries.
struct SphereCapsuleFuncs {
    explicit SphereCapsuleFuncs(TriggerSensors& sensors)
        : sphereFirst(false, &sensors), capsuleFirst(true, &sensors), querySphereFirst(false, nullptr),
          queryCapsuleFirst(true, nullptr) {}
    SphereCapsuleAlgorithm::CreateFunc sphereFirst, capsuleFirst;
    SphereCapsuleAlgorithm::CreateFunc querySphereFirst, queryCapsuleFirst;
};
void RegisterSphereCapsule(btCollisionDispatcher& dispatcher, SphereCapsuleFuncs& funcs);

}  // namespace rollway::physics
