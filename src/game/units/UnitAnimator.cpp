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
    Swing(_leftArm, 0.0f);
    Swing(_rightArm, 0.0f);
    Swing(_leftLeg, 0.0f);
    Swing(_rightLeg, 0.0f);
}

void UnitAnimator::Swing(const Ref<SceneObject>& limb, float degrees) {
    if (SceneObject* o = limb.Get()) o->GetTransform().SetLocalRotation(Quaternion::AngleAxis(degrees, Vector3::Right()));
}

void UnitAnimator::Update() {
    const float dt = Time::DeltaTime();
    if (dt <= 0.0f) return;

    _phase += dt * _speed * _stepsPerSecond;
    _phase -= std::floor(_phase);
    const float s = SinDeg(_phase * 360.0f);
    // Each arm swings with the opposite leg.
    Swing(_leftLeg, s * _legSwing);
    Swing(_rightLeg, -s * _legSwing);
    Swing(_leftArm, -s * _armSwing);
    Swing(_rightArm, s * _armSwing);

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
