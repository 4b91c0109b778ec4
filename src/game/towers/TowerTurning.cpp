#include "game/towers/TowerTurning.h"

#include "platform/Math.h"

namespace rollway {

float TurnAxisTowards(SceneObject* axis, const Vector3& from, const Vector3& target, float step) {
    Vector3 flat = target - from;
    flat.y = 0.0f;
    const Vector3 d = flat.Normalized();
    if (!axis) return 0.0f;
    Transform& t = axis->GetTransform();
    Vector3 forward = t.Forward();
    // Straight behind: the blend of two opposite directions never leaves the line, so the
    // turn starts towards one side.
    if (Vector3::Dot(forward, d) < -0.9999f) forward = (forward + t.Right() * 0.05f).Normalized();
    t.SetForward(Vector3::Lerp(forward, d, Clamp01(step)));
    return Vector3::Angle(t.Forward(), d);
}

void PitchBarrelTowards(SceneObject* barrel, const Vector3& point, float step) {
    if (!barrel) return;
    Transform& t = barrel->GetTransform();
    const Vector3 b = (point - t.Position()).Normalized();
    if (b == Vector3::Zero()) return;
    const Quaternion goal = Quaternion::Euler(Quaternion::LookRotation(b).EulerAngles().x, 0.0f, 0.0f);
    t.SetLocalRotation(Quaternion::Lerp(t.LocalRotation(), goal, step));
}

}  // namespace rollway
