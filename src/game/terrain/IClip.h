#pragma once
// A shape carved out of the terrain: its box, its outline and a cheap per-block test.
#include "game/terrain/ClipBounds.h"
#include "platform/IntGeometry.h"
#include "platform/Math.h"

namespace rollway {

class IClip {
public:
    virtual ~IClip() = default;

    virtual ClipBounds GetBounds() const = 0;
    // Outline in terrain-local integer coordinates.
    virtual const Polygon& GetVertices() const = 0;
    // Whether the shape may touch the block centred at blockPos (terrain-local) of side size.
    virtual bool CheckBlockOverlapping(Vector3 blockPos, float size) const = 0;
};

}  // namespace rollway
