#pragma once
// The ballista's skill: a shower of arrows falling straight down onto a disc around its
// target, or around the midpoint between the target and its nearest detected companion.
// The arrows have no owner, so they charge no tower.
#include <optional>

#include "game/core/CustomCoroutine.h"
#include "game/towers/TowerEnemyDetecter.h"

namespace rollway {

class ArrowsRainSkill : public Component {
    ROLLWAY_COMPONENT(ArrowsRainSkill)
    template <class V> void Reflect(V& v) {
        v("_height", _height);
        v("_areaRadius", _areaRadius);
        v("_throwForce", _throwForce);
        v("_arrowDamage", _arrowDamage);
        v("_arrowsAmount", _arrowsAmount);
        v("_launchingDuration", _launchingDuration);
        v("_enemyDetecter", _enemyDetecter);
    }
    // A companion this close to the target (as a share of the disc's radius) moves the
    // rain's centre halfway towards it.
    static constexpr float kCompanionRangeShare = 0.8f;

    // Starts a rain around target (a rain still falling is replaced).
    void Launch(Transform* target);
    // The detected unit nearest to enemy within range (units whose own transform is enemy
    // are skipped), or none.
    Transform* GetClosestDetectedEnemyInRange(const Transform& enemy, float range) const;
    bool IsRaining() const { return _launching && _launching->IsProcessing(); }
    const Vector3& LastCentre() const { return _lastCentre; }
    int ArrowDamage() const { return _arrowDamage; }

    void Awake() override;
    void Start() override;

    float _height = 15.0f;
    float _areaRadius = 3.0f;
    float _throwForce = 30.0f;
    int _arrowDamage = 10;
    int _arrowsAmount = 10;
    float _launchingDuration = 1.0f;
    Ref<TowerEnemyDetecter> _enemyDetecter;

private:
    Routine Launching(Vector3 centre);

    std::optional<CustomCoroutine<Vector3>> _launching;
    Vector3 _lastCentre{};
};

}  // namespace rollway
