#pragma once
#include "platform/Math.h"

namespace rollway {

// The ground rectangle of the terrain in world space.
struct TerrainBounds {
    Vector3 Center;
    float HeightRadius = 0.0f;  // half the extent along z
    float WidthRadius = 0.0f;   // half the extent along x

    TerrainBounds() = default;
    TerrainBounds(Vector3 origin, float height, float width)
        : Center(origin.x + width / 2.0f, origin.y, origin.z + height / 2.0f),
          HeightRadius(height / 2.0f),
          WidthRadius(width / 2.0f) {}
};

}  // namespace rollway
