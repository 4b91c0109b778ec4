#pragma once
// A tower spot: where a die comes to rest and its tower is built. Every roll places the
// spots anew; the die lands on a circle around its spot and rolls onto it.
#include "game/dice/RollMargins.h"
#include "platform/Math.h"
#include "platform/Scene.h"

namespace rollway {

class TowerSpawnPoint : public Component {
    ROLLWAY_COMPONENT(TowerSpawnPoint)
    template <class V> void Reflect(V& v) { v("_cubeFallRadius", _cubeFallRadius); }

    // Draws of the landing angle before the landing point falls back to the side of the
    // spot that faces the rectangle's centre.
    static constexpr int kMaxFallDraws = 360;

    Vector3 CenterPoint() const { return GetTransform().Position(); }
    void PlaceTowerPoint(Vector3 point) { GetTransform().SetPosition(point); }
    // A point _cubeFallRadius from the spot, strictly inside the margins' rectangle when
    // some draw finds one. planeCenter is not used.
    Vector3 GetFallPoint(Vector3 planeCenter, const RollMargins& margins) const;

    float _cubeFallRadius = 4.0f;
};

}  // namespace rollway
