#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/PhysicsRuntime.h"
#include "engine/scene/World.h"

namespace rollway {

void InstallPhysicsSystem(World& world) {
    // The step owns the runtime, so it goes with the world's systems.
    std::shared_ptr<physics::PhysicsRuntime> runtime = physics::PhysicsRuntime::Install(world);
    world.Systems().physicsStep = [runtime](float dt) { runtime->Step(dt); };
}

}  // namespace rollway
