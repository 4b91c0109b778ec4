// Ray cast, sphere overlap and sphere sweep of PhysicsWorld.
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsLog.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace rollway::physics {

namespace {

// Upper limit for cast lengths, so that an infinite maxDistance still gives a finite end point.
constexpr float kFarDistance = 1e6f;

// Queries test only the body's own layer against the query mask; what the body's layer
// collides with does not matter to a query.
bool InMask(const btBroadphaseProxy* proxy, uint32_t mask) {
    // One shared bit is enough: a group of 8 passes a mask of 12 (8 + 4) but not a mask of 4.
    return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
}

bool ByCreation(const Body* a, const Body* b) { return a->serial < b->serial; }

void SortByCreation(std::vector<Body*>& bodies) {
    // The sort must come first, since unique removes only neighbouring duplicates. A body touched
    // at several points is collected several times.
    std::sort(bodies.begin(), bodies.end(), ByCreation);
    bodies.erase(std::unique(bodies.begin(), bodies.end()), bodies.end());
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, uint32_t mask)
        : ClosestRayResultCallback(from, to), mask_(mask) {
        // Back faces of triangles are skipped, so a ray does not hit a mesh surface from behind.
        // Convex shapes are cast with GJK instead of Bullet's default subsimplex method.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return InMask(proxy, mask_); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const Body* body = BodyOf(result.m_collisionObject);
        // Returning the current fraction without calling the base class drops the result: nothing
        // is recorded, and the other bodies along the ray can still be hit.
        if (!body) return m_closestHitFraction;
        // Contains takes a point in the body's own space, so the start of the ray is moved there
        // from world space.
        btVector3 local = result.m_collisionObject->getWorldTransform().invXform(m_rayFromWorld);
        if (body->shape.Contains(local)) return m_closestHitFraction;  // the ray starts inside it
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    uint32_t mask_;
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const btCollisionObject* probe, uint32_t mask, std::vector<Body*>& hits)
        : probe_(probe), mask_(mask), hits_(hits) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return InMask(proxy, mask_); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet can also report points that are still a small gap apart. Only touching or
        // penetrating points (distance 0 or less) count as overlap.
        if (point.getDistance() > 0.0f) return 0.0f;
        // The probe can be either object of the reported pair, so the body is whichever one is not
        // the probe.
        const btCollisionObject* other = a->getCollisionObject() == probe_ ? b->getCollisionObject()
                                                                           : a->getCollisionObject();
        if (Body* body = BodyOf(other)) hits_.push_back(body);
        return 0.0f;
    }
    const btCollisionObject* probe_;
    uint32_t mask_;
    std::vector<Body*>& hits_;
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(uint32_t mask, std::vector<SweepHit>& hits) : mask_(mask), hits_(hits) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return InMask(proxy, mask_); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        if (Body* body = BodyOf(result.m_hitCollisionObject)) {
            // Only the normal may need turning into world space. The hit point is already in world
            // space despite its Bullet name, so it is stored as it comes.
            btVector3 normal = normalInWorldSpace
                                   ? result.m_hitNormalLocal
                                   : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
            hits_.push_back({body, result.m_hitFraction, result.m_hitPointLocal, normal});
        }
        // m_closestHitFraction stays 1, so every body along the way is reported.
        return m_closestHitFraction;
    }
    uint32_t mask_;
    std::vector<SweepHit>& hits_;
};

void CollectOverlaps(PhysicsWorld::Impl& s, const btVector3& center, float radius, uint32_t mask,
                     std::vector<Body*>& out) {
    // The sphere is a temporary object that is never added to the world. The list is cleared first
    // and ends up sorted by serial without duplicates, which the binary search in SphereCast
    // depends on.
    out.clear();
    btSphereShape shape(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
    OverlapCollector collector(&probe, mask, out);
    s.world.contactTest(&probe, collector);
    SortByCreation(out);
}

Vector3 UnitOrZero(const btVector3& v) {
    // A normal without length gives the zero vector instead of a division by zero.
    btScalar length2 = v.length2();
    return length2 > 0.0f ? FromBt(v / std::sqrt(length2)) : Vector3{};
}

// Direction and distance of a cast; false when nothing can be hit.
bool CastRange(const char* operation, Vector3 origin, Vector3 direction, float& maxDistance, Vector3& unit) {
    // Infinity is accepted as a distance, since it is capped below; only NaN is treated as bad
    // input there.
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
        LogPhysicsError("%s: origin, direction or distance is not a number", operation);
        return false;
    }
    unit = direction.Normalized();
    // A direction without length or a distance that is not positive is a plain miss and logs
    // nothing.
    if (unit == Vector3{} || !(maxDistance > 0.0f)) return false;
    // The capped value goes back to the caller through the reference, because the caller scales
    // hit fractions by it: a fraction of 0.25 at the cap means 250000 units.
    maxDistance = std::min(maxDistance, kFarDistance);
    return true;
}

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit) {
    Vector3 unit;
    if (!CastRange("Raycast", origin, direction, maxDistance, unit)) return false;
    Impl& s = *impl_;
    // This comes before the test because the broadphase picks candidates by their bounds, and
    // those of a moved body may still be pending.
    s.EnsureQueryAabbs();
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + unit * maxDistance);
    ClosestRay ray(from, to, layerMask);
    s.world.rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    // This cannot be null, since ClosestRay drops results whose object has no body. The caller's
    // hit is written only from here on.
    const Body* body = BodyOf(ray.m_collisionObject);
    hit.body = body->id;
    hit.user = body->user;
    hit.point = FromBt(ray.m_hitPointWorld);
    hit.normal = UnitOrZero(ray.m_hitNormalWorld);
    // The fraction runs along the capped ray: 0.25 of a 40 unit cast is 10.
    hit.distance = ray.m_closestHitFraction * maxDistance;
    return true;
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, uint32_t layerMask, BodyId* out, int capacity) {
    // Written as a negated comparison so that a NaN radius is refused too.
    if (!IsFinite(center) || !(radius > 0.0f) || !std::isfinite(radius)) {
        LogPhysicsError("OverlapSphere: centre or radius %g is not usable", static_cast<double>(radius));
        return 0;
    }
    if (!out || capacity <= 0) return 0;
    Impl& s = *impl_;
    s.EnsureQueryAabbs();
    CollectOverlaps(s, ToBt(center), radius, layerMask, s.overlapHits);
    // When more bodies overlap than fit, those created first are kept, and the return value counts
    // only what was written.
    int count = std::min(capacity, static_cast<int>(s.overlapHits.size()));
    for (int i = 0; i < count; ++i) out[i] = s.overlapHits[i]->id;
    return count;
}

int PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                             uint32_t layerMask, RaycastHit* out, int capacity) {
    Vector3 unit;
    if (!CastRange("SphereCast", origin, direction, maxDistance, unit)) return 0;
    if (!(radius > 0.0f) || !std::isfinite(radius)) {
        LogPhysicsError("SphereCast: radius %g is not usable", static_cast<double>(radius));
        return 0;
    }
    if (!out || capacity <= 0) return 0;
    Impl& s = *impl_;
    s.EnsureQueryAabbs();
    btVector3 from = ToBt(origin);
    // Bodies the sphere already overlaps at its start are gathered so that they can be left out of
    // the results below.
    CollectOverlaps(s, from, radius, layerMask, s.startOverlaps);

    s.sweepHits.clear();
    btSphereShape sphere(radius);
    SweepCollector collector(layerMask, s.sweepHits);
    btTransform start(btQuaternion::getIdentity(), from);
    btTransform end(btQuaternion::getIdentity(), ToBt(origin + unit * maxDistance));
    s.world.convexSweepTest(&sphere, start, end, collector);

    // Creation order, each body once at its nearest hit.
    std::sort(s.sweepHits.begin(), s.sweepHits.end(), [](const SweepHit& a, const SweepHit& b) {
        // Hits on one body become neighbours with the nearest first, so the loop below can keep
        // the first and skip the rest.
        if (a.body->serial != b.body->serial) return a.body->serial < b.body->serial;
        return a.fraction < b.fraction;
    });
    // The output is in creation order, not by distance: hits of serial 1 at 0.5 and 0.2 and of
    // serial 4 at 0.1 give body 1 at 0.2, then body 4 at 0.1.
    int count = 0;
    const Body* last = nullptr;
    for (const SweepHit& h : s.sweepHits) {
        if (count == capacity) break;
        if (h.body == last) continue;
        // Set before the overlap check, so that further hits on an excluded body are skipped
        // without another search.
        last = h.body;
        // The search must use the same order that startOverlaps was sorted by.
        if (std::binary_search(s.startOverlaps.begin(), s.startOverlaps.end(), h.body, ByCreation)) continue;
        RaycastHit& r = out[count++];
        r.body = h.body->id;
        r.user = h.body->user;
        r.point = FromBt(h.point);
        r.normal = UnitOrZero(h.normal);
        r.distance = h.fraction * maxDistance;
    }
    return count;
}

}  // namespace rollway::physics
