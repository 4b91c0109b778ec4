#pragma once
// Visual effects wrapped in one small family, so their users start and stop them without
// knowing what they show: hit puffs, explosions, discharges, deaths, the flamethrower's
// flame and the tesla's bolt.
#include <vector>

#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"

namespace rollway {

class EffectController : public Component {
    ROLLWAY_COMPONENT(EffectController)
    template <class V> void Reflect(V& v) {
        Component::Reflect(v);
        v("_ps", _ps);
    }

    virtual void Play();
    virtual void Stop();

    Ref<ParticleSystem> _ps;
};

// The flame also lights its surroundings while it burns.
class FlamethrowerEffectController : public EffectController {
    ROLLWAY_COMPONENT(FlamethrowerEffectController)
    template <class V> void Reflect(V& v) {
        EffectController::Reflect(v);
        v("_flameLight", _flameLight);
        v("_useLight", _useLight);
    }

    void Play() override;
    void Stop() override;

    Ref<Light> _flameLight;
    bool _useLight = true;
};

// The bolt is one stretched particle; its length follows the distance to the target. The
// bolt is placed at the struck point facing along its flight, so a trailing particle runs
// back exactly to where the bolt came from; other trailing particles under the bolt (its
// glow) take the same length.
class TeslaEffectController : public EffectController {
    ROLLWAY_COMPONENT(TeslaEffectController)
    template <class V> void Reflect(V& v) {
        EffectController::Reflect(v);
        v("_lightningPS", _lightningPS);
    }

    void SetLightningLength(float length);

    Ref<ParticleSystem> _lightningPS;
    Ref<ParticleSystem> _psr;  // taken from _lightningPS on first use, then kept

private:
    std::vector<Ref<ParticleSystem>> _trailingParts;  // taken on first use, then kept
    bool _partsTaken = false;
};

}  // namespace rollway
