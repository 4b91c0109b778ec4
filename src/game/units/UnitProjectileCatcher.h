#pragma once
// The body projectiles hit: a child capsule of each unit, on a layer that meets only
// projectiles, telling them which unit they struck.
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

    // Takes the unit's own capsule, so projectiles hit what the unit is.
    void Start() override;

    Ref<CapsuleCollider> _mainCollider;
    Ref<CapsuleCollider> _catcherCollider;
    Ref<Rigidbody> _rigidbody;
    Ref<Unit> _entity;
};

}  // namespace rollway
