#pragma once
// Physics' part of the frame: each fixed step pushes moved transforms into the world,
// steps it once, writes dynamic bodies back to their transforms and delivers the trigger
// and collision notifications. Allocates nothing per step once the scene has settled.
namespace rollway {

class World;

// Creates the world's rigid-body world (gravity (0, -9.81, 0), the layer table's ignored
// pairs) and sets world.Systems().physicsStep. Colliders already live are taken in.
void InstallPhysicsSystem(World& world);

}  // namespace rollway
