/*
 * SetEnds derives the outline and axis line from the two ends; the overlap test relies on that
 * line, so it needs SetEnds first.
 */
#include "game/terrain/CapsuleClipShape.h"

#include <algorithm>

#include "game/terrain/ClipOutlines.h"

namespace rollway {

void CapsuleClipShape::SetEnds(Vector3 begin, Vector3 end) {
    _begin = begin;
    _end = end;
    BuildCapsuleOutline(begin, end, _radius, _segmentCount, _vertices, _touchLine);
}

ClipBounds CapsuleClipShape::GetBounds() const {
    // Ends at x = 2 and x = 5 with radius 1 give 1 to 6.
    return {{std::min(_end.x, _begin.x) - _radius, 0.0f, std::min(_end.z, _begin.z) - _radius},
            {std::max(_end.x, _begin.x) + _radius, 0.0f, std::max(_end.z, _begin.z) + _radius}};
}

bool CapsuleClipShape::CheckBlockOverlapping(Vector3 blockPos, float size) const {
    // Negative when the distance is below the radius plus the size term; exactly touching does not
    // count.
    return _touchLine.GetDistance(blockPos) - _radius - size / _touchLine.dividend < 0.0f;
}

}  // namespace rollway
