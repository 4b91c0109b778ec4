#pragma once
// The pieces of Bullet this backend changes:
// - which broadphase pairs exist at all (layers; only pairs that can report or respond),
// - trigger pairs get fresh contact points each step they are tested,
// - the angular speed limit, applied right before the poses are integrated.
#include <btBulletDynamicsCommon.h>

namespace rollway::physics {

// Layer matrix plus relevance: a pair needs a dynamic body, or a trigger with at least
// one non-static side. Static–static, kinematic–static and kinematic–kinematic pairs
// without a trigger could only waste narrowphase time.
class LayerPairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// Bullet keeps the contact points of a pair between steps and ages them out slowly,
// which makes trigger exits late. Trigger pairs are cleared right before each test,
// so their points always describe the current poses; pairs Bullet skips (both sides
// asleep or static) keep their last points and so their last state.
class TriggerRefreshingDispatcher : public btCollisionDispatcher {
public:
    explicit TriggerRefreshingDispatcher(btCollisionConfiguration* configuration);

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    btManifoldArray scratch_;
};

// Kinematic bodies (units, carried things) move a little every step. Their boxes in the
// broadphase tree are widened outward to a fixed grid, so most steps leave a box as it was
// and the tree is neither updated nor searched for it. The box is a function of the pose
// alone (no history), and a looser box only adds pairs whose exact test finds no contact.
class KinematicGridBroadphase : public btDbvtBroadphase {
public:
    static constexpr btScalar kGrid = 0.25f;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
};

class SteppedDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    // Continuous collision adds look-ahead manifolds that are not contacts.
    bool IsPredictive(const btPersistentManifold* manifold) const;

protected:
    void integrateTransforms(btScalar timeStep) override;
};

}  // namespace rollway::physics
