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
    if (catcher->_radius == main->_radius && catcher->_height == main->_height && catcher->_center == main->_center)
        return;
    catcher->_radius = main->_radius;
    catcher->_height = main->_height;
    catcher->_center = main->_center;
    // The physics shape is made when the collider is enabled: make it again at the new size.
    if (catcher->Enabled()) {
        catcher->SetEnabled(false);
        catcher->SetEnabled(true);
    }
}

void UnitProjectileCatcher::Push(const Vector3& force) {
    if (Rigidbody* body = _rigidbody.Get()) body->AddForce(force, ForceMode::VelocityChange);
}

}  // namespace rollway
