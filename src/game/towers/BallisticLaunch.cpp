#include "game/towers/BallisticLaunch.h"

#include <cmath>

namespace rollway {

namespace {
constexpr float kMaxShotAngle = 85.0f;
constexpr float kMinAngleAboveLineOfSight = 5.0f;

float TanDeg(float degrees) { return static_cast<float>(std::tan(static_cast<double>(degrees * kDeg2Rad))); }
}  // namespace

float AngleClamp(float desiredAngle, float pitch) {
    float lower = pitch;  // 0 for a level target
    if (pitch > 0.0f && pitch < 180.0f) lower = -pitch;  // below: the depression angle
    else if (pitch > 180.0f && pitch < 360.0f) lower = (360.0f - pitch) + kMinAngleAboveLineOfSight;
    if (desiredAngle < lower) return lower;
    if (desiredAngle > kMaxShotAngle) return kMaxShotAngle;
    return desiredAngle;
}

ShotForce CalculateShotForce(const Vector3& origin, const Vector3& target, float desiredAngle, float gravity) {
    const Vector3 look = Quaternion::LookRotation(target - origin).EulerAngles();
    const float pitch = look.x;
    const float yaw = look.y;
    ShotForce shot;
    shot.angle = AngleClamp(desiredAngle, pitch);

    const float dx = target.x - origin.x;
    const float dz = target.z - origin.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    const float dy = target.y - origin.y;
    const float cosAngle = CosDeg(shot.angle);
    const float denominator = 2.0f * cosAngle * cosAngle * (dy - distance * TanDeg(shot.angle));
    // No finite speed passes through the target (aimed along the line to it, or at the
    // launch point itself): launch nothing rather than an infinite or NaN velocity.
    if (denominator == 0.0f) return shot;
    const float speedSqr = std::fabs(gravity * distance * distance / denominator);
    if (!std::isfinite(speedSqr)) return shot;
    const float speed = std::sqrt(speedSqr);

    const Vector3 direction{cosAngle * SinDeg(yaw), SinDeg(shot.angle), cosAngle * CosDeg(yaw)};
    shot.velocity = direction * speed;
    return shot;
}

}  // namespace rollway
