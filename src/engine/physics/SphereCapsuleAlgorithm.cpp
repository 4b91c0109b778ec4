#include "engine/physics/SphereCapsuleAlgorithm.h"

#include <new>

namespace rollway::physics {

SphereCapsuleAlgorithm::SphereCapsuleAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                               const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1, bool capsuleFirst)
    : btActivatingCollisionAlgorithm(info, body0, body1), capsuleFirst_(capsuleFirst) {
    const btCollisionObject* a = body0->getCollisionObject();
    const btCollisionObject* b = body1->getCollisionObject();
    if (m_dispatcher->needsCollision(a, b)) {
        manifold_ = m_dispatcher->getNewManifold(a, b);
        ownManifold_ = true;
    }
}

SphereCapsuleAlgorithm::~SphereCapsuleAlgorithm() {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void SphereCapsuleAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                              const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                              btManifoldResult* resultOut) {
    if (!manifold_) return;
    resultOut->setPersistentManifold(manifold_);
    // One point describes the pair completely: it is found afresh at every test.
    manifold_->clearManifold();

    const btCollisionObjectWrapper* sphereSide = capsuleFirst_ ? body1 : body0;
    const btCollisionObjectWrapper* capsuleSide = capsuleFirst_ ? body0 : body1;
    const auto* sphere = static_cast<const btSphereShape*>(sphereSide->getCollisionShape());
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleSide->getCollisionShape());
    const btVector3 centre = sphereSide->getWorldTransform().getOrigin();
    const btTransform& pose = capsuleSide->getWorldTransform();

    // Nearest point of the capsule's core segment to the sphere's centre.
    const btVector3 axis = pose.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
    const btVector3 toCentre = centre - pose.getOrigin();
    const btScalar axis2 = axis.length2();
    btScalar t = axis2 > 0.0f ? toCentre.dot(axis) / axis2 : 0.0f;
    t = t < -1.0f ? -1.0f : (t > 1.0f ? 1.0f : t);
    const btVector3 core = pose.getOrigin() + axis * t;

    const btVector3 apart = centre - core;
    const btScalar distance = apart.length();
    const btScalar sphereRadius = sphere->getRadius();
    const btScalar capsuleRadius = capsule->getRadius();
    const btScalar separation = distance - sphereRadius - capsuleRadius;
    // Points a little apart count as the general test counts them, up to the breaking threshold.
    if (separation > manifold_->getContactBreakingThreshold() + resultOut->m_closestPointDistanceThreshold) {
        if (ownManifold_) resultOut->refreshContactPoints();
        return;
    }
    btVector3 normal;  // from the capsule towards the sphere
    if (distance > SIMD_EPSILON) {
        normal = apart / distance;
    } else {
        btVector3 other;
        btPlaneSpace1(axis2 > 0.0f ? axis / btSqrt(axis2) : btVector3(0, 1, 0), normal, other);
    }
    // The normal points from body 1 to body 0, the point lies on body 1.
    if (capsuleFirst_) resultOut->addContactPoint(-normal, centre - normal * sphereRadius, separation);
    else resultOut->addContactPoint(normal, core + normal * capsuleRadius, separation);
    if (ownManifold_) resultOut->refreshContactPoints();
}

btCollisionAlgorithm* SphereCapsuleAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereCapsuleAlgorithm));
    return new (memory) SphereCapsuleAlgorithm(info, body0, body1, m_swapped);
}

void RegisterSphereCapsule(btCollisionDispatcher& dispatcher, SphereCapsuleAlgorithm::CreateFunc& sphereFirst,
                           SphereCapsuleAlgorithm::CreateFunc& capsuleFirst) {
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &sphereFirst);
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &capsuleFirst);
    dispatcher.registerClosestPointsCreateFunc(SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &sphereFirst);
    dispatcher.registerClosestPointsCreateFunc(CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &capsuleFirst);
}

}  // namespace rollway::physics
