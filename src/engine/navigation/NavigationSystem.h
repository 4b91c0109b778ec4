#pragma once
// Navigation's part of the frame: after animation, the active surface's crowd steps by the
// scaled frame time and the agents' positions are written to their objects.
namespace rollway {

class World;

// Sets world.Systems().navigation. Allocates nothing per frame.
void InstallNavigationSystem(World& world);

}  // namespace rollway
