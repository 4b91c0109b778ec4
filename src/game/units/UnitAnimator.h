#pragma once
// The walk of a unit's model made of simple shapes: arms and legs swing about their
// shoulder and hip pivots at a pace set by the "speed" parameter, and the model turns
// towards where the unit's agent is heading.
#include <string_view>

#include "platform/Navigation.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class UnitAnimator : public Component {
    ROLLWAY_COMPONENT(UnitAnimator)
    template <class V> void Reflect(V& v) {
        v("_model", _model);
        v("_leftArm", _leftArm);
        v("_rightArm", _rightArm);
        v("_leftLeg", _leftLeg);
        v("_rightLeg", _rightLeg);
        v("_agent", _agent);
        v("_stepsPerSecond", _stepsPerSecond);
        v("_legSwing", _legSwing);
        v("_armSwing", _armSwing);
        v("_turnSpeed", _turnSpeed);
    }

    static constexpr std::string_view SPEED = "speed";

    // Float parameters of the walk; "speed" is the only one a unit has.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    float Phase() const { return _phase; }

    void OnEnable() override;
    void Update() override;

    Ref<SceneObject> _model;
    Ref<SceneObject> _leftArm;
    Ref<SceneObject> _rightArm;
    Ref<SceneObject> _leftLeg;
    Ref<SceneObject> _rightLeg;
    Ref<NavMeshAgent> _agent;
    float _stepsPerSecond = 1.6f;  // full swings per second at speed 1
    float _legSwing = 30.0f;       // degrees either way
    float _armSwing = 25.0f;
    float _turnSpeed = 540.0f;     // degrees per second

private:
    static void Pose(const Ref<SceneObject>& limb, const Quaternion& rotation);

    float _speed = 0.0f;
    float _phase = 0.0f;  // 0..1 through one swing
};

}  // namespace rollway
