/*
 * Carves one circle at the object's position, acting as the clip itself by passing the grid's
 * queries on to _circle.
 */
#include "game/terrain/CircleClipper.h"

#include "game/terrain/DestructibleTerrain.h"
#include "platform/Log.h"

namespace rollway {

void CircleClipper::Awake() {
    _radius = _diameter * 0.5f;
    _circle = CircleClipShape(_radius, segmentCount);
}

void CircleClipper::Clip() {
    DestructibleTerrain* terrain = _terrain.Get();
    if (!terrain) {
        LogError("CircleClipper '" + Object().Path() + "': no terrain to carve (Initialize was not called)");
        return;
    }
    // The outline must be rebuilt in terrain-local coordinates before ExecuteClip reads it through
    // this object.
    _circle.SetCenter(GetTransform().Position() - terrain->GetPositionOffset());
    terrain->ExecuteClip(*this, false);
}

}  // namespace rollway
