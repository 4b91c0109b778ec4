#include "engine/physics/SphereCapsuleAlgorithm.h"

#include <new>

namespace rollway::physics {

namespace {
bool IsTrigger(const btCollisionObject* o) { return !o->hasContactResponse(); }
bool IsDynamic(const btCollisionObject* o) { return !o->isStaticOrKinematicObject(); }
}  // namespace

SphereCapsuleAlgorithm::SphereCapsuleAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                               const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1, bool capsuleFirst,
                                               TriggerSensors* sensors)
    : btActivatingCollisionAlgorithm(info, body0, body1), capsuleFirst_(capsuleFirst) {
    const btCollisionObject* a = body0->getCollisionObject();
    const btCollisionObject* b = body1->getCollisionObject();
    if (!m_dispatcher->needsCollision(a, b)) return;
    // Only pairs without a dynamic body: Bullet also lets a moving kinematic body keep a
    // dynamic one awake through their manifold, even a trigger's.
    if (sensors && (IsTrigger(a) || IsTrigger(b)) && !IsDynamic(a) && !IsDynamic(b)) {
        sensors_ = sensors;
        sensors_->Add(a, b, &sensorSlot_);
        // The breaking distance a manifold of this pair would get. Sensors are only handed
        // to the world's own dispatcher.
        const auto* dispatcher = static_cast<const btCollisionDispatcher*>(m_dispatcher);
        breakingThreshold_ =
            (dispatcher->getDispatcherFlags() & btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD)
                ? btMin(a->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                        b->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold))
                : gContactBreakingThreshold;
        return;
    }
    manifold_ = m_dispatcher->getNewManifold(a, b);
}

SphereCapsuleAlgorithm::~SphereCapsuleAlgorithm() {
    if (sensors_) sensors_->Remove(&sensorSlot_);
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

SphereCapsuleAlgorithm::Contact SphereCapsuleAlgorithm::Closest(const btCollisionObjectWrapper* body0,
                                                                const btCollisionObjectWrapper* body1,
                                                                btScalar reach) const {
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
    Contact c;
    c.separation = distance - sphereRadius - capsuleRadius;
    c.near = c.separation <= reach;
    if (!c.near) return c;
    btVector3 normal;  // from the capsule towards the sphere
    if (distance > SIMD_EPSILON) {
        normal = apart / distance;
    } else {
        btVector3 other;
        btPlaneSpace1(axis2 > 0.0f ? axis / btSqrt(axis2) : btVector3(0, 1, 0), normal, other);
    }
    if (capsuleFirst_) {
        c.normal = -normal;
        c.point = centre - normal * sphereRadius;
    } else {
        c.normal = normal;
        c.point = core + normal * capsuleRadius;
    }
    return c;
}

bool SphereCapsuleAlgorithm::TestSensor(const btCollisionObject* body0, const btCollisionObject* body1) {
    if (!sensors_) return false;
    const btCollisionObjectWrapper w0(nullptr, body0->getCollisionShape(), body0, body0->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper w1(nullptr, body1->getCollisionShape(), body1, body1->getWorldTransform(), -1, -1);
    Sense(&w0, &w1);
    return true;
}

void SphereCapsuleAlgorithm::Sense(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1) {
    const Contact c = Closest(body0, body1, breakingThreshold_);
    sensors_->SetTouching(sensorSlot_, c.near && SensorTouches(body0, body1, c));
}

void SphereCapsuleAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                              const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                              btManifoldResult* resultOut) {
    if (sensors_) {
        Sense(body0, body1);
        return;
    }
    if (!manifold_) return;
    resultOut->setPersistentManifold(manifold_);
    // One point describes the pair completely: it is found afresh at every test.
    manifold_->clearManifold();
    // Points a little apart count as the general test counts them, up to the breaking threshold.
    const Contact c =
        Closest(body0, body1, manifold_->getContactBreakingThreshold() + resultOut->m_closestPointDistanceThreshold);
    if (c.near) resultOut->addContactPoint(c.normal, c.point, c.separation);
    resultOut->refreshContactPoints();
}

bool SphereCapsuleAlgorithm::SensorTouches(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1, const Contact& c) const {
    // A manifold would store the point in each body's frame and measure it again from the
    // poses, which moves the separation by rounding alone (micrometres on this board). Away
    // from zero that cannot change the answer; near it, the point takes those same steps.
    constexpr btScalar kSureDepth = 1e-3f;
    if (c.separation < -kSureDepth) return true;
    if (c.separation > kSureDepth) return false;
    const btTransform& poseA = body0->getCollisionObject()->getWorldTransform();
    const btTransform& poseB = body1->getCollisionObject()->getWorldTransform();
    const btVector3 pointA = c.point + c.normal * c.separation;
    btManifoldPoint point(poseA.invXform(pointA), poseB.invXform(c.point), c.normal, c.separation);
    point.m_positionWorldOnA = pointA;
    point.m_positionWorldOnB = c.point;
    btPersistentManifold& scratch = sensors_->Scratch();
    scratch.clearManifold();
    scratch.setContactBreakingThreshold(breakingThreshold_);
    scratch.addManifoldPoint(point);
    scratch.refreshContactPoints(poseA, poseB);
    // Trigger points count once the shapes overlap.
    return scratch.getNumContacts() > 0 && scratch.getContactPoint(0).getDistance() <= 0.0f;
}

btCollisionAlgorithm* SphereCapsuleAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereCapsuleAlgorithm));
    return new (memory) SphereCapsuleAlgorithm(info, body0, body1, m_swapped, sensors_);
}

void RegisterSphereCapsule(btCollisionDispatcher& dispatcher, SphereCapsuleFuncs& funcs) {
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &funcs.sphereFirst);
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &funcs.capsuleFirst);
    dispatcher.registerClosestPointsCreateFunc(SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &funcs.querySphereFirst);
    dispatcher.registerClosestPointsCreateFunc(CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &funcs.queryCapsuleFirst);
}

}  // namespace rollway::physics
