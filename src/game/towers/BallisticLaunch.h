#pragma once
// The launch velocity that lobs a body from one point onto another under a constant
// vertical acceleration, without drag. Catapult stones, mortar shells and the tower
// dice all aim with it.
#include "platform/Math.h"

namespace rollway {

struct ShotForce {
    Vector3 velocity;  // apply as an immediate velocity change
    float angle = 0;   // the elevation actually used, in degrees
};

// The elevation used for a wished one: never below the straight line to the target, at
// least 5 degrees steeper than it when the target is above, and at most 85 degrees.
// pitch is the x Euler angle, in [0, 360), of the rotation that looks at the target.
float AngleClamp(float desiredAngle, float pitch);

// gravity is the vertical acceleration (negative). A target that cannot be reached at
// the elevation (straight above or below, or the launch point itself) gives zero.
ShotForce CalculateShotForce(const Vector3& origin, const Vector3& target, float desiredAngle, float gravity);

}  // namespace rollway
