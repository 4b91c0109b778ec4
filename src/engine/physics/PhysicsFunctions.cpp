// The game's Physics functions, on the current world's physics system.
#include "engine/physics/PhysicsRuntime.h"
#include "engine/scene/World.h"
#include "platform/Physics.h"

namespace rollway::Physics {

using physics::PhysicsRuntime;

// The cast keeps the bits of the mask, so -1 becomes a mask with all 32 layer bits set. Without a
// system the result is false and hit is left as it was.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask) {
    PhysicsRuntime* runtime = PhysicsRuntime::Current();
    return runtime && runtime->Raycast(origin, direction, maxDistance, static_cast<uint32_t>(layerMask), hit);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

int OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int capacity, int layerMask) {
    PhysicsRuntime* runtime = PhysicsRuntime::Current();
    return runtime ? runtime->OverlapSphere(center, radius, static_cast<uint32_t>(layerMask), results, capacity) : 0;
}

int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* results,
                       int capacity, float maxDistance, int layerMask) {
    PhysicsRuntime* runtime = PhysicsRuntime::Current();
    return runtime ? runtime->SphereCast(origin, radius, direction, maxDistance, static_cast<uint32_t>(layerMask),
                                         results, capacity)
                   : 0;
}

void Simulate(float step) {
    if (PhysicsRuntime* runtime = PhysicsRuntime::Current()) runtime->Step(step);
}

void SetAutoSimulation(bool on) {
    // The switch lives in the world and not in the physics system, so it can be set before a
    // system is installed and without an error line.
    if (World* world = World::Current()) world->SetAutoPhysics(on);
}

bool AutoSimulation() {
    World* world = World::Current();
    return world ? world->AutoPhysics() : true;
}

Vector3 Gravity() {
    PhysicsRuntime* runtime = PhysicsRuntime::Current();
    // The fallback is the same value the runtime's constructor sets, so callers see one default
    // with or without a system.
    return runtime ? runtime->Backend().Gravity() : Vector3{0.0f, -9.81f, 0.0f};
}

void SetGravity(const Vector3& g) {
    if (PhysicsRuntime* runtime = PhysicsRuntime::Current()) runtime->Backend().SetGravity(g);
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
    // The flag is inverted because the runtime is told which layers collide, not which are
    // ignored.
    if (PhysicsRuntime* runtime = PhysicsRuntime::Current()) runtime->SetLayersCollide(a, b, !ignore);
}

bool GetIgnoreLayerCollision(int a, int b) {
    PhysicsRuntime* runtime = PhysicsRuntime::Current();
    // Without a system no pair counts as ignored. Otherwise the layer table is applied first, so
    // that the answer reflects ignored pairs that changed since the last refresh.
    if (!runtime) return false;
    runtime->RefreshLayerTable();
    return !runtime->Backend().LayersCollide(a, b);
}

}  // namespace rollway::Physics
