#pragma once
#include <cstdint>

namespace rollway {

// Designer-set shape of the destructible terrain.
struct TerrainSettings {
    float blockSize = 1.0f;                 // side of one square block, world units
    float simplifyEpsilonPercent = 3.02f;   // outline tolerance, % of blockSize
    float depth = 1.0f;                     // wall height
    int resolutionX = 9;                    // blocks along x
    int resolutionZ = 16;                   // blocks along z

    float Width() const { return blockSize * static_cast<float>(resolutionX); }
    float Height() const { return blockSize * static_cast<float>(resolutionZ); }
    bool IsValid() const { return blockSize > 0.0f && resolutionX > 0 && resolutionZ > 0; }
};

}  // namespace rollway
