/*
 * Hands out pooled units, weapons, projectiles and effects, and spreads the making of spare copies
 * over frames. The getters pick a pool by type, by armour or at random and go through Take, which
 * reports an unassigned pool and returns null. Meanwhile Update passes a visitor with a small
 * budget through Reflect until no pool owes copies. Callers must handle null and activate what
 * they receive, since an inactive object still counts as free.
 */
#include "game/core/PoolManager.h"

#include <string>

#include "platform/Log.h"
#include "platform/Random.h"

namespace rollway {

namespace {

template <class P>
auto* Take(const PoolManager& manager, const Ref<P>& pool, const char* field) {
    // The pointer also supplies the return type: decltype does not evaluate its operand, so naming
    // p in the null branch is harmless, and both returns must agree for auto to deduce.
    P* p = pool.Get();
    if (!p) {
        LogError("PoolManager on '" + manager.Name() + "' has no " + field);
        return static_cast<decltype(p->GetObject())>(nullptr);
    }
    // The object is still inactive here, so a second call before the first object is activated can
    // return the same one.
    return p->GetObject();
}

// Walks the manager's field list and lets each pool it names make the copies it owes
// while the frame's budget lasts.
struct OwedCopies {
    // Shared by all pools in one pass; WarmTowards lowers it by one for each copy.
    int budget;
    bool owed = false;
    template <class F> void operator()(const char*, F& field) { Visit(field); }
    template <class P> void Visit(Ref<P>& pool) {
        // Fields that refer to something without WarmTowards are passed over. The call stands
        // before the || so that an earlier debt cannot short-circuit it. With a budget of 4, a
        // pool lacking 3 leaves 1 for the next; if that one lacks 5, it makes 1 and still reports
        // a debt, so warming goes on next frame.
        if constexpr (requires(P& p, int& b) { p.WarmTowards(p._warmCount, b); })
            if (P* p = pool.Get()) owed = p->WarmTowards(p->_warmCount, budget) || owed;
    }
    template <class P> void Visit(std::vector<Ref<P>>& pools) {
        for (Ref<P>& pool : pools) Visit(pool);
    }
    // Catches the reflected fields that are not pool references; the two overloads above are more
    // specialised and win for those.
    template <class F> void Visit(F&) {}
};

}  // namespace

void PoolManager::Awake() { Instance = this; }

void PoolManager::Update() {
    if (!_warming) return;
    OwedCopies copies{kCopiesWarmedPerFrame};
    // Only pools listed in Reflect are warmed, and their order there decides who gets the budget
    // first.
    Reflect(copies);
    // A pool with no template reports no debt, so it cannot keep this running forever.
    _warming = copies.owed;
}

EffectController* PoolManager::GetTowerSpawnEffect() {
    return Take(*this, _towerSpawnEffectsPool, "_towerSpawnEffectsPool");
}
TowerProjectile* PoolManager::GetCatapultProjectile() {
    return Take(*this, _catapultProjectilesPool, "_catapultProjectilesPool");
}
TowerProjectile* PoolManager::GetMortarProjectile() {
    return Take(*this, _mortarProjectilesPool, "_mortarProjectilesPool");
}
TowerProjectile* PoolManager::GetArrowProjectile() {
    return Take(*this, _arrowProjectilesPool, "_arrowProjectilesPool");
}
TowerProjectile* PoolManager::GetCannonProjectile() {
    return Take(*this, _cannonProjectilesPool, "_cannonProjectilesPool");
}
EffectController* PoolManager::GetTeslaDischargeEffect() {
    return Take(*this, _teslaDischargeEffectsPool, "_teslaDischargeEffectsPool");
}
EffectController* PoolManager::GetTeslaHitEffect() {
    return Take(*this, _teslaHitEffectsPool, "_teslaHitEffectsPool");
}
TeslaEffectController* PoolManager::GetTeslaLightningEffect() {
    return Take(*this, _teslaLightningEffectsPool, "_teslaLightningEffectsPool");
}
EffectController* PoolManager::GetLightningStrikeEffect() {
    return Take(*this, _lightningStrikeEffectsPool, "_lightningStrikeEffectsPool");
}
EffectController* PoolManager::GetCatapultProjectileHitEffect() {
    return Take(*this, _catapultProjectileHitEffectsPool, "_catapultProjectileHitEffectsPool");
}
EffectController* PoolManager::GetMortarProjectileHitEffect() {
    return Take(*this, _mortarProjectileHitEffectsPool, "_mortarProjectileHitEffectsPool");
}
EffectController* PoolManager::GetCannonProjectileHitEffect() {
    return Take(*this, _cannonProjectileHitEffectsPool, "_cannonProjectileHitEffectsPool");
}

Unit* PoolManager::GetUnitByType(UnitType type, bool armored) {
    switch (type) {
        case UnitType::Small:
            return armored ? Take(*this, _armoredSmallUnitsPool, "_armoredSmallUnitsPool")
                           : Take(*this, _smallUnitsPool, "_smallUnitsPool");
        case UnitType::Medium:
            return armored ? Take(*this, _armoredMediumUnitsPool, "_armoredMediumUnitsPool")
                           : Take(*this, _mediumUnitsPool, "_mediumUnitsPool");
        case UnitType::Big:
            return armored ? Take(*this, _armoredBigUnitsPool, "_armoredBigUnitsPool")
                           : Take(*this, _bigUnitsPool, "_bigUnitsPool");
    }
    // A value outside the enum ends here and gives null without a log line, unlike an unassigned
    // pool.
    return nullptr;
}

DisappearingWeapon* PoolManager::GetWeaponByType(WeaponType type) {
    switch (type) {
        case WeaponType::Sword: return Take(*this, _swordsPool, "_swordsPool");
        case WeaponType::Shield: return Take(*this, _shieldsPool, "_shieldsPool");
        case WeaponType::Axe: return Take(*this, _axesPool, "_axesPool");
        case WeaponType::Hammer: return Take(*this, _hammersPool, "_hammersPool");
    }
    return nullptr;
}

EffectController* PoolManager::GetUnitDieEffect(UnitType unitType) {
    switch (unitType) {
        case UnitType::Small: return Take(*this, _smallUnitDieEffectsPool, "_smallUnitDieEffectsPool");
        case UnitType::Medium: return Take(*this, _mediumUnitDieEffectsPool, "_mediumUnitDieEffectsPool");
        case UnitType::Big: return Take(*this, _bigUnitDieEffectsPool, "_bigUnitDieEffectsPool");
    }
    return nullptr;
}

UnitBlotchController* PoolManager::GetUnitBlotch() {
    // Checked before the draw because an empty list has no valid index.
    if (_blotchPools.empty()) {
        LogError("PoolManager on '" + Name() + "' has no _blotchPools");
        return nullptr;
    }
    int i = Random::Range(0, static_cast<int>(_blotchPools.size()));
    // The draw picks a pool, not an object: if the chosen entry is unassigned, the result is null
    // even when other entries could serve.
    return Take(*this, _blotchPools[static_cast<size_t>(i)], "blotch pool in _blotchPools");
}

}  // namespace rollway
