#pragma once
// The one place through which the game reaches its pools: by effect or projectile kind,
// by unit type (plain or armoured), by weapon type, and a random blotch pool.
#include <vector>

#include "game/core/ObjectsPool.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class PoolManager : public Component {
    ROLLWAY_COMPONENT(PoolManager)
    static inline Ref<PoolManager> Instance;

    template <class V> void Reflect(V& v) {
        Component::Reflect(v);
        v("_towerSpawnEffectsPool", _towerSpawnEffectsPool);
        v("_catapultProjectilesPool", _catapultProjectilesPool);
        v("_mortarProjectilesPool", _mortarProjectilesPool);
        v("_arrowProjectilesPool", _arrowProjectilesPool);
        v("_cannonProjectilesPool", _cannonProjectilesPool);
        v("_teslaDischargeEffectsPool", _teslaDischargeEffectsPool);
        v("_teslaHitEffectsPool", _teslaHitEffectsPool);
        v("_teslaLightningEffectsPool", _teslaLightningEffectsPool);
        v("_lightningStrikeEffectsPool", _lightningStrikeEffectsPool);
        v("_catapultProjectileHitEffectsPool", _catapultProjectileHitEffectsPool);
        v("_mortarProjectileHitEffectsPool", _mortarProjectileHitEffectsPool);
        v("_cannonProjectileHitEffectsPool", _cannonProjectileHitEffectsPool);
        v("_smallUnitsPool", _smallUnitsPool);
        v("_mediumUnitsPool", _mediumUnitsPool);
        v("_bigUnitsPool", _bigUnitsPool);
        v("_armoredSmallUnitsPool", _armoredSmallUnitsPool);
        v("_armoredMediumUnitsPool", _armoredMediumUnitsPool);
        v("_armoredBigUnitsPool", _armoredBigUnitsPool);
        v("_swordsPool", _swordsPool);
        v("_shieldsPool", _shieldsPool);
        v("_axesPool", _axesPool);
        v("_hammersPool", _hammersPool);
        v("_smallUnitDieEffectsPool", _smallUnitDieEffectsPool);
        v("_mediumUnitDieEffectsPool", _mediumUnitDieEffectsPool);
        v("_bigUnitDieEffectsPool", _bigUnitDieEffectsPool);
        v("_blotchPools", _blotchPools);
    }

    // Copies the pools owe (their _warmCount) made per frame while the level opens.
    static constexpr int kCopiesWarmedPerFrame = 6;

    void Awake() override;
    // Makes owed pool copies, a few a frame, in field order, until none is owed.
    void Update() override;
    // Whether some pool still owes copies.
    bool Warming() const { return _warming; }

    // Each hands out the pool's GetObject() result: a free object or a fresh copy.
    // Null when the pool is not set (a scene fault, logged) or the type is unknown.
    EffectController* GetTowerSpawnEffect();
    TowerProjectile* GetCatapultProjectile();
    TowerProjectile* GetMortarProjectile();
    TowerProjectile* GetArrowProjectile();
    TowerProjectile* GetCannonProjectile();
    EffectController* GetTeslaDischargeEffect();
    EffectController* GetTeslaHitEffect();
    TeslaEffectController* GetTeslaLightningEffect();
    EffectController* GetLightningStrikeEffect();
    EffectController* GetCatapultProjectileHitEffect();
    EffectController* GetMortarProjectileHitEffect();
    EffectController* GetCannonProjectileHitEffect();
    Unit* GetUnitByType(UnitType type, bool armored);
    DisappearingWeapon* GetWeaponByType(WeaponType type);
    EffectController* GetUnitDieEffect(UnitType unitType);
    // From one of the blotch pools, drawn uniformly.
    UnitBlotchController* GetUnitBlotch();

    Ref<EffectsPool> _towerSpawnEffectsPool;
    Ref<TowerProjectilePool> _catapultProjectilesPool;
    Ref<TowerProjectilePool> _mortarProjectilesPool;
    Ref<TowerProjectilePool> _arrowProjectilesPool;
    Ref<TowerProjectilePool> _cannonProjectilesPool;
    Ref<EffectsPool> _teslaDischargeEffectsPool;
    Ref<EffectsPool> _teslaHitEffectsPool;
    Ref<TeslaEffectsPool> _teslaLightningEffectsPool;
    Ref<EffectsPool> _lightningStrikeEffectsPool;
    Ref<EffectsPool> _catapultProjectileHitEffectsPool;
    Ref<EffectsPool> _mortarProjectileHitEffectsPool;
    Ref<EffectsPool> _cannonProjectileHitEffectsPool;
    Ref<UnitsPool> _smallUnitsPool;
    Ref<UnitsPool> _mediumUnitsPool;
    Ref<UnitsPool> _bigUnitsPool;
    Ref<UnitsPool> _armoredSmallUnitsPool;
    Ref<UnitsPool> _armoredMediumUnitsPool;
    Ref<UnitsPool> _armoredBigUnitsPool;
    Ref<WeaponsPool> _swordsPool;
    Ref<WeaponsPool> _shieldsPool;
    Ref<WeaponsPool> _axesPool;
    Ref<WeaponsPool> _hammersPool;
    Ref<EffectsPool> _smallUnitDieEffectsPool;
    Ref<EffectsPool> _mediumUnitDieEffectsPool;
    Ref<EffectsPool> _bigUnitDieEffectsPool;
    std::vector<Ref<BlotchesPool>> _blotchPools;

private:
    bool _warming = true;
};

}  // namespace rollway
