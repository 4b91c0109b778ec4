#pragma once
// Hands a pooled effect back to its pool once its particles have died out: the effect's
// object is deactivated, which is what makes it free again.
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"

namespace rollway {

class EffectLifetime : public Component {
    ROLLWAY_COMPONENT(EffectLifetime)
    template <class V> void Reflect(V& v) { v("_ps", _ps); }

    void Update() override;

    Ref<ParticleSystem> _ps;
};

}  // namespace rollway
