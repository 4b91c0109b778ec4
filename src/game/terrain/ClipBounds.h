#pragma once
#include "platform/Math.h"

namespace rollway {

// Terrain-local box a clip shape can touch; only x and z are used.
struct ClipBounds {
    Vector3 lowerPoint;
    Vector3 upperPoint;
};

}  // namespace rollway
