/*
 * Asks the physics runtime of the current world for its bodies and pairs each enabled one with the
 * collider whose address is stored as the body's user value.
 */
#include "engine/physics/ColliderDebugView.h"

#include "engine/physics/PhysicsRuntime.h"
#include "engine/scene/World.h"

namespace rollway::physics {

void CollectColliderDebugShapes(std::vector<ColliderDebugShape>& out) {
    out.clear();
    PhysicsRuntime* runtime = PhysicsRuntime::For(World::Current());
    if (!runtime) return;
    static std::vector<DebugBody> bodies;  // kept between calls
    runtime->Backend().CollectDebugBodies(bodies);
    for (const DebugBody& body : bodies) {
        if (!body.enabled) continue;
        out.push_back({reinterpret_cast<const Collider*>(runtime->Backend().User(body.id)), body});
    }
}

}  // namespace rollway::physics
