#include "engine/navigation/NavigationSystem.h"

#include "engine/navigation/NavigationRuntime.h"
#include "engine/scene/World.h"

namespace rollway {

void InstallNavigationSystem(World& world) {
    // Agents of a world torn down before this one left their slots behind.
    nav::NavigationRuntime::Get().ReleaseDeadSlots();
    world.Systems().navigation = [](float dt) { nav::NavigationRuntime::Get().Step(dt); };
}

}  // namespace rollway
