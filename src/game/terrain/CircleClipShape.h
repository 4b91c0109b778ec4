#pragma once
// A circle carved at one point: the first touch of a stroke, or a landed die's tower spot.
#include "game/terrain/IClip.h"

namespace rollway {

class CircleClipShape final : public IClip {
public:
    CircleClipShape(float radius, int segmentCount) : _radius(radius), _segmentCount(segmentCount) {}

    // Moves the circle to center (terrain-local) and rebuilds its outline.
    void SetCenter(Vector3 center);

    Vector3 Center() const { return _center; }
    float Radius() const { return _radius; }
    int SegmentCount() const { return _segmentCount; }

    ClipBounds GetBounds() const override;
    const Polygon& GetVertices() const override { return _vertices; }
    bool CheckBlockOverlapping(Vector3 blockPos, float size) const override;

private:
    float _radius;
    int _segmentCount;
    Vector3 _center;
    Polygon _vertices;
};

}  // namespace rollway
