/*
 * Times how long progress stays short of a full step beyond the best.
 */
#include "game/units/UnitStallWatch.h"

namespace rollway {

void UnitStallWatch::Reset(float progress) {
    _best = progress;
    _seconds = 0.0f;
}

bool UnitStallWatch::Stalled(float progress, float dt) {
    if (progress >= _best + kProgressDistance) {
        Reset(progress);
        return false;
    }
    if (dt > 0.0f) _seconds += dt;
    if (_seconds < kStallSeconds) return false;
    // Keeping the higher value means a unit pushed back must first regain its old ground.
    Reset(progress > _best ? progress : _best);
    return true;
}

}  // namespace rollway
