#pragma once
// Gathers the triangles a navigation mesh is built from out of the loaded scenes.
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace rollway::nav {

// Replaces vertices and indices with the world-space meshes (MeshFilter) of the active objects
// whose layer is in layerMask (bit i: layer i), leaving out objects about to be destroyed.
// Mirrored objects have their winding flipped so faces that look up stay walkable. Returns how
// many meshes were taken.
int CollectSceneMeshes(int layerMask, std::vector<Vector3>& vertices, std::vector<uint32_t>& indices);

}  // namespace rollway::nav
