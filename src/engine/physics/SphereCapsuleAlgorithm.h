#pragma once
// Sphere against capsule in closed form: the sphere's centre against the capsule's core
// segment. Bullet would run its general convex test (GJK and penetration depth) for these
// pairs, and they are the common ones of a wave: the towers' range spheres and the blast
// and strike queries against every unit's capsule.
#include <btBulletCollisionCommon.h>

namespace rollway::physics {

class SphereCapsuleAlgorithm : public btActivatingCollisionAlgorithm {
public:
    SphereCapsuleAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                           const btCollisionObjectWrapper* body1, bool capsuleFirst);
    ~SphereCapsuleAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;  // continuous collision sweeps the broadphase instead
    }
    void getAllContactManifolds(btManifoldArray& manifoldArray) override {
        if (manifold_ && ownManifold_) manifoldArray.push_back(manifold_);
    }

    // Registered for both orders of the pair.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool capsuleFirst) { m_swapped = capsuleFirst; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
    bool capsuleFirst_;
};

// Puts the closed-form test in place of Bullet's for sphere–capsule pairs, for contacts
// and for closest-point queries.
void RegisterSphereCapsule(btCollisionDispatcher& dispatcher, SphereCapsuleAlgorithm::CreateFunc& sphereFirst,
                           SphereCapsuleAlgorithm::CreateFunc& capsuleFirst);

}  // namespace rollway::physics
