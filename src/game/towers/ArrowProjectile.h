#pragma once
// A ballista's arrow (and the arrows of its rain). It hurts at most one unit, and only if
// the first trigger volume it meets is a unit's catcher; it flies on through units and
// sticks in the first solid body it strikes. Every arrow fades out and goes back to its
// pool a fixed time after its launch, hit or not.
#include <optional>
#include <vector>

#include "game/core/CustomCoroutine.h"
#include "game/towers/TowerProjectile.h"
#include "platform/AnimationCurve.h"
#include "platform/Rendering.h"

namespace rollway {

class ArrowProjectile : public TowerProjectile {
    ROLLWAY_COMPONENT(ArrowProjectile)
    template <class V> void Reflect(V& v) {
        TowerProjectile::Reflect(v);
        v("_renderer", _renderer);
        v("_disableDelay", _disableDelay);
        v("_disableDuration", _disableDuration);
        v("_disableCurve", _disableCurve);
    }

    void Initialize() override;
    void Launch(const Vector3& force, float randomTorqueForce) override;
    void CollisionLogic(const Collision& collision) override;

    void OnTriggerEnter(Collider& other) override;
    void OnDisable() override;
    // In flight the arrow turns its head along its path, so it lands point first.
    void Update() override;

    bool HitEnemy() const { return _hitEnemy; }
    bool HitObstacle() const { return _hitObstacle; }

    // The arrow's picture: its colour's alpha fades; the renderers below it follow.
    Ref<MeshRenderer> _renderer;
    float _disableDelay = 1.0f;
    float _disableDuration = 2.0f;
    AnimationCurve _disableCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

private:
    Routine Disabling();
    void SetAlpha(float alpha);

    Color _defaultColor{1, 1, 1, 1};
    std::vector<Ref<MeshRenderer>> _parts;  // the picture's renderers, taken at first spawn
    std::vector<Color> _partColors;
    bool _hitEnemy = false;
    bool _hitObstacle = false;
    std::optional<CustomCoroutine<>> _disabling;
};

}  // namespace rollway
