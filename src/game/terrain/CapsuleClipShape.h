#pragma once
// The capsule a moving finger carves from the stroke's last carved point to the finger.
#include "game/terrain/IClip.h"
#include "game/terrain/TouchLineOverlapCheck.h"

namespace rollway {

class CapsuleClipShape final : public IClip {
public:
    CapsuleClipShape(float radius, int segmentCount) : _radius(radius), _segmentCount(segmentCount) {}

    // Sets both ends (terrain-local) and rebuilds the outline and the axis line.
    void SetEnds(Vector3 begin, Vector3 end);

    Vector3 Begin() const { return _begin; }
    Vector3 End() const { return _end; }
    const TouchLineOverlapCheck& TouchLine() const { return _touchLine; }
    float Radius() const { return _radius; }
    int SegmentCount() const { return _segmentCount; }

    ClipBounds GetBounds() const override;
    const Polygon& GetVertices() const override { return _vertices; }
    // Distance to the infinite axis line with a generous reach; the box bounds the ends.
    bool CheckBlockOverlapping(Vector3 blockPos, float size) const override;

private:
    float _radius;
    int _segmentCount;
    Vector3 _begin;
    Vector3 _end;
    TouchLineOverlapCheck _touchLine;
    Polygon _vertices;
};

}  // namespace rollway
