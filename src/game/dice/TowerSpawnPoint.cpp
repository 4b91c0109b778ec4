#include "game/dice/TowerSpawnPoint.h"

#include "platform/Random.h"

namespace rollway {

Vector3 TowerSpawnPoint::GetFallPoint(Vector3, const RollMargins& margins) const {
    const Vector3 center = CenterPoint();
    const Vector3 forward = GetTransform().Forward();
    for (int draw = 0; draw < kMaxFallDraws; ++draw) {
        const float angle = Random::Range(0.0f, 359.0f);
        const Vector3 direction = Quaternion::AngleAxis(angle, Vector3::Up()) * forward;
        const Vector3 candidate = center + direction * _cubeFallRadius;
        if (margins.ContainsStrictly(candidate)) return candidate;
    }
    // No point of the circle lies inside (a rectangle narrower than the circle, or a spot
    // outside it): land on the side towards the rectangle's centre.
    Vector3 towardsCenter = margins.Center() - center;
    towardsCenter.y = 0.0f;
    Vector3 direction = towardsCenter.Normalized();
    if (direction == Vector3::Zero()) direction = Vector3::Forward();
    return center + direction * _cubeFallRadius;
}

}  // namespace rollway
