/*
 * Keeps a circle's centre and outline in step, and answers box and block queries from the centre
 * and radius alone.
 */
#include "game/terrain/CircleClipShape.h"

#include <cmath>

#include "game/terrain/ClipOutlines.h"

namespace rollway {

void CircleClipShape::SetCenter(Vector3 center) {
    _center = center;
    BuildCircleOutline(center, _radius, _segmentCount, _vertices);
}

ClipBounds CircleClipShape::GetBounds() const {
    return {{_center.x - _radius, 0.0f, _center.z - _radius}, {_center.x + _radius, 0.0f, _center.z + _radius}};
}

bool CircleClipShape::CheckBlockOverlapping(Vector3 blockPos, float size) const {
    const float half = size * 0.5f;
    // This tests the circle's bounding square, so a block near a corner can pass untouched: radius
    // 0.6 and size 1 accept centres less than 1.1 apart on both axes.
    return std::fabs(_center.x - blockPos.x) - _radius - half < 0.0f &&
           std::fabs(_center.z - blockPos.z) - _radius - half < 0.0f;
}

}  // namespace rollway
