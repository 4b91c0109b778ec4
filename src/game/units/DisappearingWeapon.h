#pragma once
// A weapon dropped by a dead unit: it tumbles to the ground, and once at rest sinks into it
// and goes back to its pool.
#include <optional>

#include "game/core/CustomCoroutine.h"
#include "game/units/UnitTypes.h"
#include "platform/AnimationCurve.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class DisappearingWeapon : public Component {
    ROLLWAY_COMPONENT(DisappearingWeapon)
    template <class V> void Reflect(V& v) {
        v("_type", _type);
        v("_rigidbody", _rigidbody);
        v("_randomTorqueForce", _randomTorqueForce);
        v("_disappearDuration", _disappearDuration);
        v("_heightDisappear", _heightDisappear);
        v("_disappearCurve", _disappearCurve);
    }

    // A body that never settles sinks anyway after this much game time.
    static constexpr float kMaxRestWait = 10.0f;

    // Places the weapon where the unit held it and lets it fall with a random spin.
    void Drop(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    WeaponType Type() const { return _type; }

    WeaponType _type = WeaponType::Sword;
    Ref<Rigidbody> _rigidbody;
    float _randomTorqueForce = 5.0f;
    float _disappearDuration = 3.0f;
    float _heightDisappear = -2.0f;
    AnimationCurve _disappearCurve = AnimationCurve::Linear01();

private:
    Routine Disappearing();

    std::optional<CustomCoroutine<>> _disappearing;
};

}  // namespace rollway
