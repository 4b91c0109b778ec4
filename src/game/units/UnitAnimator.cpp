#include "game/units/UnitAnimator.h"

#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/Time.h"

namespace rollway {

void UnitAnimator::SetFloat(std::string_view name, float value) {
    if (name == SPEED) _speed = value;
    else Log("UnitAnimator on '" + Name() + "' has no parameter " + std::string(name));
}

float UnitAnimator::GetFloat(std::string_view name) const { return name == SPEED ? _speed : 0.0f; }

void UnitAnimator::OnEnable() {
    // A pooled unit starts its walk afresh, facing the way it was spawned.
    _phase = 0.0f;
    if (SceneObject* model = _model.Get()) model->GetTransform().SetLocalRotation(Quaternion::Identity());
    for (const Ref<SceneObject>* limb : {&_leftArm, &_rightArm, &_leftLeg, &_rightLeg})
        Pose(*limb, Quaternion::Identity());
}

namespace {
// The same swing the other way: a rotation about an axis by minus the angle, exactly.
Quaternion Mirrored(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
}  // namespace

void UnitAnimator::Pose(const Ref<SceneObject>& limb, const Quaternion& rotation) {
    if (SceneObject* o = limb.Get()) o->GetTransform().SetLocalRotation(rotation);
}

void UnitAnimator::Update() {
    const float dt = Time::DeltaTime();
    if (dt <= 0.0f) return;

    _phase += dt * _speed * _stepsPerSecond;
    _phase -= std::floor(_phase);
    const float s = SinDeg(_phase * 360.0f);
    // Each arm swings with the opposite leg.
    const Quaternion leg = Quaternion::AngleAxis(s * _legSwing, Vector3::Right());
    const Quaternion arm = Quaternion::AngleAxis(s * _armSwing, Vector3::Right());
    Pose(_leftLeg, leg);
    Pose(_rightLeg, Mirrored(leg));
    Pose(_leftArm, Mirrored(arm));
    Pose(_rightArm, arm);

    SceneObject* model = _model.Get();
    NavMeshAgent* agent = _agent.Get();
    if (!model || !agent) return;
    Vector3 heading = agent->Velocity();
    heading.y = 0.0f;
    if (heading.SqrMagnitude() < 0.01f) return;
    Transform& t = model->GetTransform();
    t.SetRotation(Quaternion::RotateTowards(t.Rotation(), Quaternion::LookRotation(heading), _turnSpeed * dt));
}

}  // namespace rollway
