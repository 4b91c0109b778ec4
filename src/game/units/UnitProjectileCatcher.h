#pragma once
// The body projectiles hit, telling them which unit they struck. The game's units carry it
// on their own body (one capsule a unit: the layer Units meets projectiles and their
// sensors); a separate child capsule on a layer of its own works as well.
#include "game/units/Unit.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class UnitProjectileCatcher : public Component {
    ROLLWAY_COMPONENT(UnitProjectileCatcher)
    template <class V> void Reflect(V& v) {
        v("_mainCollider", _mainCollider);
        v("_catcherCollider", _catcherCollider);
        v("_rigidbody", _rigidbody);
        v("_entity", _entity);
    }

    Unit* Entity() const { return _entity.Get(); }
    // An immediate change of the catcher body's velocity.
    void Push(const Vector3& force);

    // A separate catcher takes the unit's own capsule, so projectiles hit what the unit is.
    void Start() override;

    Ref<CapsuleCollider> _mainCollider;
    Ref<CapsuleCollider> _catcherCollider;
    Ref<Rigidbody> _rigidbody;
    Ref<Unit> _entity;
};

}  // namespace rollway
