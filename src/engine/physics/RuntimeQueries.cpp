// Queries as the game asks them: the scene's latest moves are pushed first, results are
// colliders in collider creation order.
#include <algorithm>

#include "engine/physics/PhysicsRuntime.h"
#include "engine/scene/SceneAccess.h"

namespace rollway::physics {

namespace {

// The backend hands a body's owner back as a plain integer, and this turns it into the Collider
// pointer. Each query goes through it before touching the collider.
Collider* ColliderOf(uintptr_t user) { return reinterpret_cast<Collider*>(user); }

}  // namespace

// Two types share a name here: the unqualified RaycastHit is the backend's result, carrying a user
// value, and ::rollway::RaycastHit is the one the game gets. On a miss the caller's hit is left
// untouched, so its fields mean something only after a true return.
bool PhysicsRuntime::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask,
                             ::rollway::RaycastHit& hit) {
    SyncFromScene();
    RaycastHit found;
    if (!backend_.Raycast(origin, direction, maxDistance, mask, found)) return false;
    Collider* collider = ColliderOf(found.user);
    hit.collider = collider;
    hit.rigidbody = AttachedOf(*collider);
    hit.point = found.point;
    hit.normal = found.normal;
    hit.distance = found.distance;
    return true;
}

// Sorts only the first found entries, because the buffer keeps its largest size and its tail may
// hold leftovers from an earlier query. The small order and index pairs move, while the ids or
// sweep hits they point at stay in place.
void PhysicsRuntime::SortQueryHits(int found) {
    std::sort(queryHits_.begin(), queryHits_.begin() + found,
              [](const QueryHit& x, const QueryHit& y) { return x.order < y.order; });
}

int PhysicsRuntime::OverlapSphere(Vector3 center, float radius, uint32_t mask, Collider** out, int capacity) {
    if (!out || capacity <= 0) return 0;
    SyncFromScene();
    // Ask for every body, then keep the first ones by collider creation (body creation
    // differs once colliders come and go).
    const size_t room = static_cast<size_t>(backend_.BodyCount());
    // The count is read after the sync, so the buffers are sized for the world that is about to be
    // queried.
    if (room == 0) return 0;
    // The buffers grow and are never shrunk here, so repeated queries stop allocating once they
    // are large enough.
    if (overlapIds_.size() < room) overlapIds_.resize(room);
    if (queryHits_.size() < room) queryHits_.resize(room);
    int found = backend_.OverlapSphere(center, radius, mask, overlapIds_.data(), static_cast<int>(room));
    for (int i = 0; i < found; ++i) {
        Collider* c = ColliderOf(backend_.User(overlapIds_[static_cast<size_t>(i)]));
        queryHits_[static_cast<size_t>(i)] = {detail::SceneAccess::CreationIndex(*c), static_cast<uint32_t>(i)};
    }
    SortQueryHits(found);
    // The cut to capacity comes after the sort. With five bodies found and room for two, the
    // caller gets the two earliest created colliders, whatever order the backend found them in.
    int n = std::min(found, capacity);
    for (int i = 0; i < n; ++i)
        out[i] = ColliderOf(backend_.User(overlapIds_[queryHits_[static_cast<size_t>(i)].index]));
    return n;
}

// Works like OverlapSphere, but sorts indices into sweepHits_. The results are therefore not
// ordered by distance, and a capacity below the number of hits can drop the nearest one.
int PhysicsRuntime::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, uint32_t mask,
                               ::rollway::RaycastHit* out, int capacity) {
    if (!out || capacity <= 0) return 0;
    SyncFromScene();
    const size_t room = static_cast<size_t>(backend_.BodyCount());
    if (room == 0) return 0;
    if (sweepHits_.size() < room) sweepHits_.resize(room);
    if (queryHits_.size() < room) queryHits_.resize(room);
    int found = backend_.SphereCast(origin, radius, direction, maxDistance, mask, sweepHits_.data(),
                                    static_cast<int>(room));
    for (int i = 0; i < found; ++i) {
        Collider* c = ColliderOf(sweepHits_[static_cast<size_t>(i)].user);
        queryHits_[static_cast<size_t>(i)] = {detail::SceneAccess::CreationIndex(*c), static_cast<uint32_t>(i)};
    }
    SortQueryHits(found);
    int n = std::min(found, capacity);
    for (int i = 0; i < n; ++i) {
        const RaycastHit& h = sweepHits_[queryHits_[static_cast<size_t>(i)].index];
        Collider* collider = ColliderOf(h.user);
        out[i].collider = collider;
        out[i].rigidbody = AttachedOf(*collider);
        out[i].point = h.point;
        out[i].normal = h.normal;
        out[i].distance = h.distance;
    }
    return n;
}

}  // namespace rollway::physics
