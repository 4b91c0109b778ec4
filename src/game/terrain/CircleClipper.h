#pragma once
// A free circle of terrain carved where a landed tower die sits, so its tower stands on
// the floor. It costs no drawing points.
#include "game/terrain/CircleClipShape.h"
#include "game/terrain/IClip.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class DestructibleTerrain;

class CircleClipper : public Component, public IClip {
    ROLLWAY_COMPONENT(CircleClipper)
    template <class V> void Reflect(V& v) {
        v("_diameter", _diameter);
        v("segmentCount", segmentCount);
    }

    void Awake() override;

    void Initialize(DestructibleTerrain* terrain) { _terrain = terrain; }
    // Carves the circle at the object's current position.
    void Clip();

    ClipBounds GetBounds() const override { return _circle.GetBounds(); }
    const Polygon& GetVertices() const override { return _circle.GetVertices(); }
    bool CheckBlockOverlapping(Vector3 blockPos, float size) const override {
        return _circle.CheckBlockOverlapping(blockPos, size);
    }

    Vector3 ClipPosition() const { return _circle.Center(); }

    float _diameter = 1.2f;
    int segmentCount = 10;

private:
    Ref<DestructibleTerrain> _terrain;
    float _radius = 1.2f;
    CircleClipShape _circle{0.6f, 10};
};

}  // namespace rollway
