/*
 * Drop places the weapon, wakes it, spins it and starts the Disappearing coroutine. That waits for
 * the body to come to rest, then takes it over from physics, lowers it along the curve and
 * switches the object off.
 */
#include "game/units/DisappearingWeapon.h"

#include <string>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace rollway {

void DisappearingWeapon::Drop(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Transform& t = GetTransform();
    t.SetPositionAndRotation(position, rotation);
    t.SetLocalScale(scale);
    Rigidbody* body = _rigidbody.Get();
    // An earlier run left the body kinematic; it must be free again before the torque can turn it.
    if (body) body->SetKinematic(false);
    Object().SetActive(true);

    const float x = Random::Range(-1.0f, 1.0f);
    const float y = Random::Range(-1.0f, 1.0f);
    const float z = Random::Range(-1.0f, 1.0f);
    if (body) body->AddTorque(Vector3{x, y, z} * _randomTorqueForce, ForceMode::VelocityChange);
    else LogError("DisappearingWeapon on '" + Name() + "' has no _rigidbody");

    if (!_disappearing) _disappearing.emplace(this, [this] { return Disappearing(); });
    _disappearing->Start();
}

Routine DisappearingWeapon::Disappearing() {
    float waited = 0.0f;
    // A missing body ends the wait at once, and the weapon sinks from where it was placed.
    while (_rigidbody && !_rigidbody->IsSleeping() && waited < kMaxRestWait) {
        co_await NextFrame();
        waited += Time::DeltaTime();
    }
    // From here the position is set by hand, so gravity and contacts must no longer move the body.
    if (Rigidbody* body = _rigidbody.Get()) body->SetKinematic(true);
    Transform& t = GetTransform();
    const Vector3 start = t.Position();
    // _heightDisappear is a world height, not a depth: from y 0.5 with -2 the weapon travels 2.5
    // down.
    const Vector3 target{start.x, _heightDisappear, start.z};
    float elapsed = 0.0f;
    while (true) {
        elapsed += Time::DeltaTime();
        const float progress = Progress(elapsed, _disappearDuration);
        t.SetPosition(start + (target - start) * _disappearCurve.Evaluate(progress));
        // Tested after the move, so the end of the curve is applied before the object goes off.
        if (progress >= 1.0f) break;
        co_await NextFrame();
    }
    Object().SetActive(false);
}

}  // namespace rollway
