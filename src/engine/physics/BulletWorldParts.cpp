/*
 * Adjusts four stages of a Bullet world update. LayerPairFilter decides which overlapping boxes
 * become pairs, KinematicGridBroadphase coarsens the boxes of kinematic objects,
 * TriggerRefreshingDispatcher empties old trigger contacts just before a pair is tested, and
 * SteppedDynamicsWorld caps spin before poses are integrated. They reach the collision objects
 * through the proxies' client pointers or the world's body list, and all but the filter hand the
 * ordinary work to their Bullet base class.
 */
#include "engine/physics/BulletWorldParts.h"

#include <cmath>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/SphereCapsuleAlgorithm.h"

namespace rollway::physics {

namespace {
bool IsDynamicObject(const btCollisionObject* o) { return !o->isStaticOrKinematicObject(); }
// A Bullet object can carry the static and the kinematic flag together; here kinematic wins.
bool IsStaticObject(const btCollisionObject* o) { return o->isStaticObject() && !o->isKinematicObject(); }
bool IsTriggerObject(const btCollisionObject* o) { return !o->hasContactResponse(); }
}  // namespace

bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    // Both sides must accept each other's group; one refusal is enough to drop the pair.
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0)
        return false;
    auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    if (IsDynamicObject(a) || IsDynamicObject(b)) return true;
    // A kinematic body and a static trigger pass; two static objects do not, even if one is a
    // trigger.
    return (IsTriggerObject(a) || IsTriggerObject(b)) && !(IsStaticObject(a) && IsStaticObject(b));
}

void KinematicGridBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                      btDispatcher* dispatcher) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!object || !object->isKinematicObject()) {
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    // Widened first by the body's own contact distance: a contact the exact test finds within
    // it is then always found, whatever the grid does to the box.
    const btScalar reach = object->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold);
    const btScalar perCell = 1.0f / kGrid;
    // Rounds outward in steps of 0.25: 0.3 becomes 0.25 going down and 0.5 going up, and -0.1 goes
    // down to -0.25 because floor moves away from zero there.
    auto down = [perCell](btScalar v) { return std::floor(v * perCell) / perCell; };
    auto up = [perCell](btScalar v) { return std::ceil(v * perCell) / perCell; };
    const btVector3 lo = aabbMin - btVector3(reach, reach, reach);
    const btVector3 hi = aabbMax + btVector3(reach, reach, reach);
    btDbvtBroadphase::setAabb(proxy, btVector3(down(lo.x()), down(lo.y()), down(lo.z())),
                              btVector3(up(hi.x()), up(hi.y()), up(hi.z())), dispatcher);
}

TriggerRefreshingDispatcher::TriggerRefreshingDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
    setNearCallback(&TriggerRefreshingDispatcher::NearCallback);
}

void TriggerRefreshingDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                               const btDispatcherInfo& info) {
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // A pair not tested yet has no algorithm and nothing to clear; the default callback at the end
    // creates it. Pairs that needsCollision turns down keep their old points.
    if (pair.m_algorithm && (IsTriggerObject(a) || IsTriggerObject(b)) && dispatcher.needsCollision(a, b)) {
        // Most pairs of a wave: a tower's range and a unit, kept without a manifold. Only
        // this dispatcher's own algorithms are made for a sphere and a capsule.
        if (info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE && SphereCapsuleAlgorithm::IsSphereCapsulePair(a, b) &&
            static_cast<SphereCapsuleAlgorithm*>(pair.m_algorithm)->TestSensor(a, b))
            return;
        // The cast holds because the constructor installs this callback on its own object.
        // resize(0) keeps the array's memory for the next pair.
        auto& self = static_cast<TriggerRefreshingDispatcher&>(dispatcher);
        self.scratch_.resize(0);
        pair.m_algorithm->getAllContactManifolds(self.scratch_);
        for (int i = 0; i < self.scratch_.size(); ++i) self.scratch_[i]->clearManifold();
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool SteppedDynamicsWorld::IsPredictive(const btPersistentManifold* manifold) const {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
        if (m_predictiveManifolds[i] == manifold) return true;
    return false;
}

void SteppedDynamicsWorld::integrateTransforms(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* rigid = m_nonStaticRigidBodies[i];
        const Body* body = BodyOf(rigid);
        if (!body || !rigid->isActive() || rigid->isStaticOrKinematicObject()) continue;
        const btVector3& w = rigid->getAngularVelocity();
        btScalar limit = body->maxAngularSpeed;
        btScalar speed2 = w.length2();
        // Scaling the whole vector keeps the spin axis: at limit 7 and speed 14 it is halved.
        // Comparing squares first spares slower bodies the root, and the speed divided by is above
        // zero here.
        if (speed2 > limit * limit) rigid->setAngularVelocity(w * (limit / std::sqrt(speed2)));
    }
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

}  // namespace rollway::physics
