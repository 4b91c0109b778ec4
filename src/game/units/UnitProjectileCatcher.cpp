/*
 * Gives a separate catcher capsule the shape of the unit's main one at start, and passes pushes on
 * to the rigid body if there is one.
 */
#include "game/units/UnitProjectileCatcher.h"

#include <string>

#include "platform/Log.h"

namespace rollway {

void UnitProjectileCatcher::Start() {
    CapsuleCollider* main = _mainCollider.Get();
    CapsuleCollider* catcher = _catcherCollider.Get();
    if (!main || !catcher) {
        LogError("UnitProjectileCatcher on '" + Object().Path() + "' needs _mainCollider and _catcherCollider");
        return;
    }
    // With one capsule in both roles there is nothing to copy.
    if (catcher == main) return;
    // Physics takes the new size at its next step.
    catcher->_radius = main->_radius;
    catcher->_height = main->_height;
    catcher->_center = main->_center;
}

void UnitProjectileCatcher::Push(const Vector3& force) {
    if (Rigidbody* body = _rigidbody.Get()) body->AddForce(force, ForceMode::VelocityChange);
}

}  // namespace rollway
