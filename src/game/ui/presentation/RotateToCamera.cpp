/*
 * Points the forward axis at the camera or away from it, then limits each Euler angle. In the
 * at-start mode it turns once and disables itself.
 */
#include "game/ui/presentation/RotateToCamera.h"


namespace rollway {

// Angles above 180 count as negative turns, so the limit works on both sides of zero: with limit
// 30, 50 gives 30 and 300 gives 330.
float RotateToCamera::ClampAngle(float angle, int limit) {
    const float l = static_cast<float>(limit);
    if (angle < 180.0f && angle > l) return l;
    if (angle > 180.0f && angle < 360.0f - l) return 360.0f - l;
    return angle;
}

void RotateToCamera::Awake() { _camera = Camera::Main(); }

void RotateToCamera::Start() {
    // The camera may have come to life after this object in the same load.
    if (!_camera) _camera = Camera::Main();
    _directionMult = _directionMode == RotateDirectionMode::FromCamera ? -1.0f : 1.0f;
    if (_frequencyMode == RotateFrequencyMode::AtStart) {
        Turn();
        SetEnabled(false);
    }
}

void RotateToCamera::Turn() {
    const Camera* camera = _camera.Get();
    if (!camera) return;
    Transform& t = GetTransform();
    t.SetForward((camera->GetTransform().Position() - t.Position()).Normalized() * _directionMult);
    const Vector3 e = t.EulerAngles();
    t.SetEulerAngles({ClampAngle(e.x, _xClamp), ClampAngle(e.y, _yClamp), ClampAngle(e.z, _zClamp)});
}

}  // namespace rollway
