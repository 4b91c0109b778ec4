#pragma once
// The player's own weapon: a finger that goes down on a unit hurts it and gives a short
// haptic tap. Only the moment the finger lands counts; holding it or dragging it over
// more units does nothing more. It looks at neither the level stage nor the interface:
// the scene decides when it is active.
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"

namespace rollway {

class TapDamager : public Component {
    ROLLWAY_COMPONENT(TapDamager)
    template <class V> void Reflect(V& v) {
        v("_unitsLayer", _unitsLayer);
        v("_damage", _damage);
    }

    static constexpr float kRayLength = 100.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

    int _unitsLayer = 0;  // layer mask of the units' bodies
    int _damage = 10;

private:
    Ref<Camera> _mainCamera;
};

}  // namespace rollway
