/*
 * Drops a series of pooled arrows at random points over a disc. Launch fixes the centre once and
 * hands it by value to the coroutine, so the rain stays in place when the target moves on. The
 * coroutine then spawns and launches one arrow at a time, with a wait after each.
 */
#include "game/towers/ArrowsRainSkill.h"

#include <limits>
#include <string>

#include "game/core/PoolManager.h"
#include "game/economy/TowerDamage.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace rollway {

void ArrowsRainSkill::Awake() {
    _launching.emplace(this, [this](Vector3 centre) { return Launching(centre); });
}

// Overwrites the configured damage with the scaled one, so running it twice would scale twice.
void ArrowsRainSkill::Start() { _arrowDamage = ScaledTowerDamage(_arrowDamage, TowerDamageFactor()); }

void ArrowsRainSkill::Launch(Transform* target) {
    if (!target) return;
    const Vector3 p = target->Position();
    // With the default radius of 3 the companion must be within 2.4. A target at x = 0 with a
    // companion at x = 2 puts the centre at x = 1.
    const Transform* other = GetClosestDetectedEnemyInRange(*target, _areaRadius * kCompanionRangeShare);
    _lastCentre = other ? (p + other->Position()) * 0.5f : p;
    if (_launching) _launching->Start(_lastCentre);
}

Transform* ArrowsRainSkill::GetClosestDetectedEnemyInRange(const Transform& enemy, float range) const {
    const TowerEnemyDetecter* detecter = _enemyDetecter.Get();
    if (!detecter) return nullptr;
    const Vector3 from = enemy.Position();
    const float rangeSqr = range * range;
    Transform* best = nullptr;
    float bestSqr = std::numeric_limits<float>::max();
    for (const Ref<Unit>& u : detecter->DetectedUnits()) {
        Unit* unit = u.Get();
        if (!unit || &unit->GetTransform() == &enemy) continue;
        const float d = (unit->GetTransform().Position() - from).SqrMagnitude();
        // Distances are compared squared, which avoids a root. A unit exactly at the range counts,
        // and on a tie the first one found is kept.
        if (d <= rangeSqr && d < bestSqr) {
            best = &unit->GetTransform();
            bestSqr = d;
        }
    }
    return best;
}

Routine ArrowsRainSkill::Launching(Vector3 centre) {
    const float delay = SafeFraction(_launchingDuration, static_cast<float>(_arrowsAmount));
    for (int i = 0; i < _arrowsAmount; ++i) {
        PoolManager* pools = PoolManager::Instance.Get();
        TowerProjectile* arrow = pools ? pools->GetArrowProjectile() : nullptr;
        // Without an arrow the rest of the rain is given up, not just this drop.
        if (!arrow) {
            LogError("ArrowsRainSkill on '" + Name() + "' gets no arrow from the pools");
            co_return;
        }
        const Vector2 r = Random::InsideUnitCircle();
        // _height is a world height, not an offset from the centre. The direction runs from there
        // to the centre's height, straight down when the centre is lower.
        const Vector3 s{centre.x + r.x * _areaRadius, _height, centre.z + r.y * _areaRadius};
        Vector3 d = (Vector3{s.x, centre.y, s.z} - s).Normalized();
        if (d == Vector3::Zero()) d = Vector3::Down();  // a centre at the drop height itself
        arrow->Spawn(nullptr, s, Quaternion::LookRotation(d), _arrowDamage);
        arrow->Launch(d * _throwForce, 0.0f);
        co_await WaitSeconds(delay);
    }
}

}  // namespace rollway
