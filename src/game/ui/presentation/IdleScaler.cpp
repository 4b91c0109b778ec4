/*
 * Moves the scale from the one captured at start towards the maximum, following a curve over a
 * timer of unscaled time.
 */
#include "game/ui/presentation/IdleScaler.h"

#include "platform/Time.h"

namespace rollway {

void IdleScaler::Start() { _defaultScale = GetTransform().LocalScale(); }

void IdleScaler::Update() {
    const float t = Progress(_timer, _cycleDuration);
    GetTransform().SetLocalScale(_defaultScale + (_maxScale - _defaultScale) * _curve.Evaluate(t));
    if (t > 1.0f) _timer = 0.0f;
    _timer += Time::UnscaledDeltaTime();
}

}  // namespace rollway
