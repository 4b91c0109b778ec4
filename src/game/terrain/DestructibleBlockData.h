#pragma once
// Snapshot of one block: its mesh arrays, outlines and both surface measures.
#include <cstdint>
#include <vector>

#include "platform/IntGeometry.h"
#include "platform/Math.h"

namespace rollway {

struct DestructibleBlockData {
    std::vector<uint32_t> Triangles;
    std::vector<Vector3> Verticies;
    std::vector<Vector2> TexCoords;
    PolygonSet Polygons;
    float CurrentSurfaceVolume = 0.0f;
    float PreviousSurfaceVolume = 0.0f;
};

}  // namespace rollway
