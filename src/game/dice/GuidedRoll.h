#pragma once
// Steering a landed die onto its tower spot: once per physics step the die gets a spin
// about the horizontal axis across its way, fading as the roll curve rises, while its
// holder (the thrower, or the simulator for a throw-away copy) slides from where the die
// landed to above the spot. The real throw and its prediction both step this one piece of
// arithmetic, so that they compute the very same numbers.
#include "platform/AnimationCurve.h"
#include "platform/Math.h"

namespace rollway {

// Game time a die may take to come to rest once its guided roll is over, beyond the roll's
// own length, before it is stopped and read as it lies.
inline constexpr float kDiceRestAllowance = 10.0f;

class GuidedRoll {
public:
    struct Step {
        Vector3 spin;      // angular velocity change for this step
        Vector3 position;  // where the holder goes for this step
        bool over;         // the roll time is used up
    };

    GuidedRoll() = default;
    // start: the holder's position when the die first touched; destination: the spot.
    GuidedRoll(Vector3 start, Vector3 destination)
        : _start(start), _target(destination.x, start.y, destination.z) {
        const Vector3 n = (_start - _target).Normalized();
        _axis = {-n.z, n.y, n.x};
    }

    Step Advance(float stepLength, float duration, float force, const AnimationCurve& curve) {
        _elapsed += stepLength;
        const float t = Progress(_elapsed, duration);
        const float c = curve.Evaluate(t);
        return {_axis * force * (1.0f - c) * stepLength, _start + (_target - _start) * Clamp01(c), t >= 1.0f};
    }

    Vector3 Target() const { return _target; }

private:
    Vector3 _start{};
    Vector3 _target{};
    Vector3 _axis{};
    float _elapsed = 0.0f;
};

}  // namespace rollway
