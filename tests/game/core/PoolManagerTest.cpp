/*
 * Checks that the pool manager sends each request to the right pool, picks blotch pools at random
 * and spreads the making of owed copies over frames. The fixture gives the manager one pool per
 * field, each with a distinct name, and Source reads that name back from the parent of the object
 * handed out. This works because a pool parents its copies to itself. Blotch pools are left out of
 * the common setup, so tests that need them add their own. The last test checks that component
 * types can be created by name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/app/EngineComponents.h"
#include "engine/scene/World.h"
#include "game/GameComponents.h"
#include "game/core/PoolManager.h"
#include "platform/ComponentTypes.h"
#include "platform/Log.h"
#include "platform/Random.h"

using namespace rollway;

namespace {

// Every pool of the manager set, each copying an inactive template of its own, so a pool
// keeps handing out one object and the object's parent tells which pool served.
class PoolManagerTest : public ::testing::Test {
protected:
    World world;
    PoolManager& manager = CreateObject("pools").AddComponent<PoolManager>();

    // Builds a pool under the manager together with its own template. The pool is named after the
    // argument, so names must differ for Source to tell pools apart.
    template <class Pool>
    Pool* MakePool(const std::string& name) {
        using T = std::remove_pointer_t<decltype(std::declval<Pool&>().GetObject())>;
        SceneObject& tpl = world.CreateObject(name + " template", nullptr, &world.TemplateScene());
        // Copies start out inactive like the template, so they count as free and repeated requests
        // don't pile up objects.
        tpl.SetActive(false);
        T& item = tpl.AddComponent<T>();
        Pool& pool = CreateObject(name, &manager.GetTransform()).template AddComponent<Pool>();
        // The component is already created at this point, but its Start waits for the next frame,
        // so the template is in place by then.
        pool._template = &item;
        return &pool;
    }

    void SetUp() override {
        PoolManager& m = manager;
        m._towerSpawnEffectsPool = MakePool<EffectsPool>("tower spawn");
        m._catapultProjectilesPool = MakePool<TowerProjectilePool>("catapult");
        m._mortarProjectilesPool = MakePool<TowerProjectilePool>("mortar");
        m._arrowProjectilesPool = MakePool<TowerProjectilePool>("arrow");
        m._cannonProjectilesPool = MakePool<TowerProjectilePool>("cannon");
        m._teslaDischargeEffectsPool = MakePool<EffectsPool>("tesla discharge");
        m._teslaHitEffectsPool = MakePool<EffectsPool>("tesla hit");
        m._teslaLightningEffectsPool = MakePool<TeslaEffectsPool>("tesla lightning");
        m._lightningStrikeEffectsPool = MakePool<EffectsPool>("lightning strike");
        m._catapultProjectileHitEffectsPool = MakePool<EffectsPool>("catapult hit");
        m._mortarProjectileHitEffectsPool = MakePool<EffectsPool>("mortar hit");
        m._cannonProjectileHitEffectsPool = MakePool<EffectsPool>("cannon hit");
        m._smallUnitsPool = MakePool<UnitsPool>("small");
        m._mediumUnitsPool = MakePool<UnitsPool>("medium");
        m._bigUnitsPool = MakePool<UnitsPool>("big");
        m._armoredSmallUnitsPool = MakePool<UnitsPool>("armored small");
        m._armoredMediumUnitsPool = MakePool<UnitsPool>("armored medium");
        m._armoredBigUnitsPool = MakePool<UnitsPool>("armored big");
        m._swordsPool = MakePool<WeaponsPool>("swords");
        m._shieldsPool = MakePool<WeaponsPool>("shields");
        m._axesPool = MakePool<WeaponsPool>("axes");
        m._hammersPool = MakePool<WeaponsPool>("hammers");
        m._smallUnitDieEffectsPool = MakePool<EffectsPool>("small die");
        m._mediumUnitDieEffectsPool = MakePool<EffectsPool>("medium die");
        m._bigUnitDieEffectsPool = MakePool<EffectsPool>("big die");
        // Lets the new pools run their Start before a test asks them for anything.
        world.Frame(0.01f);
    }

    // Name of the pool that handed out c, or "none".
    static std::string Source(const Component* c) {
        if (!c) return "none";
        // Expects an object that sits directly under its pool; one without a parent would be a
        // null dereference.
        return c->GetTransform().Parent()->Object().Name();
    }
};

TEST_F(PoolManagerTest, InstanceIsSetWhenCreated) { EXPECT_EQ(PoolManager::Instance.Get(), &manager); }

TEST_F(PoolManagerTest, EachNamedOperationServesFromItsOwnPool) {
    using Get = std::function<Component*(PoolManager&)>;
    // The signature returns the common base Component, which lets operations with different item
    // types share one table.
    const std::vector<std::pair<Get, std::string>> cases = {
        {[](PoolManager& m) { return m.GetTowerSpawnEffect(); }, "tower spawn"},
        {[](PoolManager& m) { return m.GetCatapultProjectile(); }, "catapult"},
        {[](PoolManager& m) { return m.GetMortarProjectile(); }, "mortar"},
        {[](PoolManager& m) { return m.GetArrowProjectile(); }, "arrow"},
        {[](PoolManager& m) { return m.GetCannonProjectile(); }, "cannon"},
        {[](PoolManager& m) { return m.GetTeslaDischargeEffect(); }, "tesla discharge"},
        {[](PoolManager& m) { return m.GetTeslaHitEffect(); }, "tesla hit"},
        {[](PoolManager& m) { return m.GetTeslaLightningEffect(); }, "tesla lightning"},
        {[](PoolManager& m) { return m.GetLightningStrikeEffect(); }, "lightning strike"},
        {[](PoolManager& m) { return m.GetCatapultProjectileHitEffect(); }, "catapult hit"},
        {[](PoolManager& m) { return m.GetMortarProjectileHitEffect(); }, "mortar hit"},
        {[](PoolManager& m) { return m.GetCannonProjectileHitEffect(); }, "cannon hit"},
    };
    for (const auto& [get, pool] : cases) EXPECT_EQ(Source(get(manager)), pool);
}

TEST_F(PoolManagerTest, UnitsWeaponsAndDieEffectsByType) {
    const std::pair<UnitType, const char*> units[] = {
        {UnitType::Small, "small"}, {UnitType::Medium, "medium"}, {UnitType::Big, "big"}};
    for (const auto& [type, name] : units) {
        EXPECT_EQ(Source(manager.GetUnitByType(type, false)), name);
        // Armored pools carry the plain name with a prefix, so Small with true must come from
        // "armored small" and not from "small".
        EXPECT_EQ(Source(manager.GetUnitByType(type, true)), std::string("armored ") + name);
        EXPECT_EQ(Source(manager.GetUnitDieEffect(type)), std::string(name) + " die");
    }
    const std::pair<WeaponType, const char*> weapons[] = {{WeaponType::Sword, "swords"},
                                                          {WeaponType::Shield, "shields"},
                                                          {WeaponType::Axe, "axes"},
                                                          {WeaponType::Hammer, "hammers"}};
    for (const auto& [type, name] : weapons) EXPECT_EQ(Source(manager.GetWeaponByType(type)), name);

    // Values outside the enumerations yield nothing.
    EXPECT_EQ(manager.GetUnitByType(static_cast<UnitType>(3), false), nullptr);
    // A negative value is tried as well as one past the end, with the armored flag set, so both
    // branches are covered.
    EXPECT_EQ(manager.GetUnitByType(static_cast<UnitType>(-1), true), nullptr);
    EXPECT_EQ(manager.GetUnitDieEffect(static_cast<UnitType>(3)), nullptr);
    EXPECT_EQ(manager.GetWeaponByType(static_cast<WeaponType>(4)), nullptr);
}

TEST_F(PoolManagerTest, UnsetPoolIsReportedAndYieldsNothing) {
    // Only this field is cleared, and the message must name it so that the missing setting can be
    // found.
    manager._cannonProjectilesPool = nullptr;
    ScopedLogCapture log;
    EXPECT_EQ(manager.GetCannonProjectile(), nullptr);
    EXPECT_TRUE(log.Contains("_cannonProjectilesPool"));
    // An empty list is handled before anything is drawn from it, since there is no valid index to
    // pick.
    EXPECT_EQ(manager.GetUnitBlotch(), nullptr);  // no blotch pools at all
    EXPECT_TRUE(log.Contains("_blotchPools"));
}

TEST_F(PoolManagerTest, BlotchPoolIsDrawnUniformlyWithTheGameRandomSource) {
    for (const char* name : {"blotch 0", "blotch 1", "blotch 2"})
        manager._blotchPools.push_back(MakePool<BlotchesPool>(name));
    // The blotch pools were made after the fixture's frame, so they need one of their own to
    // start.
    world.Frame(0.01f);

    constexpr int kDraws = 3000;
    // The expected draws are recorded first, then the same seed is set again and the manager must
    // reproduce them. That holds only if GetUnitBlotch takes exactly one Range(0, 3) per call and
    // nothing else draws from the shared source in between.
    Random::Seed(12345);
    std::vector<int> expected;
    for (int i = 0; i < kDraws; ++i) expected.push_back(Random::Range(0, 3));

    Random::Seed(12345);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < kDraws; ++i) {
        const int want = expected[static_cast<size_t>(i)];
        // Stops at the first mismatch, because after one extra or missing draw the two sequences
        // stay out of step.
        ASSERT_EQ(Source(manager.GetUnitBlotch()), "blotch " + std::to_string(want)) << "draw " << i;
        ++counts[want];
    }
    // The tolerance is wide enough for chance: out of 3000 draws each pool should get about 1000,
    // and roughly 880 to 1120 is accepted.
    for (int c : counts) EXPECT_NEAR(c / double(kDraws), 1.0 / 3.0, 0.04);
}

// The copies pools owe are made a few a frame, in the manager's field order and then its
// blotch pools; objects placed under a pool count towards what it owes.
TEST_F(PoolManagerTest, OwedCopiesAreMadeAFewAFrameInFieldOrder) {
    ASSERT_FALSE(manager.Warming());  // its pools owed nothing
    // A second manager is used because the fixture's own has already finished warming. MakePool
    // still places the new pools under the fixture's manager; what matters here is which manager's
    // fields point to them.
    PoolManager& fresh = CreateObject("fresh pools").AddComponent<PoolManager>();
    TowerProjectilePool* arrows = MakePool<TowerProjectilePool>("owed arrows");
    CreateObject("placed arrow", &arrows->GetTransform()).AddComponent<TowerProjectile>();
    // The count is a total for the pool, not a number of extra copies: with one arrow already
    // placed, 4 are still owed.
    arrows->_warmCount = 5;
    EffectsPool* hits = MakePool<EffectsPool>("owed hits");
    hits->_warmCount = 4;
    BlotchesPool* blotches = MakePool<BlotchesPool>("owed blotches");
    blotches->_warmCount = 3;
    // The fields are filled in a different sense from creation order: what decides the turn is the
    // field's place in the manager, with arrows ahead of cannon hits and the blotch list last.
    fresh._arrowProjectilesPool = arrows;
    fresh._cannonProjectileHitEffectsPool = hits;
    fresh._blotchPools = {blotches};

    // The numbers below are worked out for a budget of 6 a frame; changing the constant stops the
    // build here instead of failing obscurely.
    static_assert(PoolManager::kCopiesWarmedPerFrame == 6);
    world.Frame(0.01f);
    // The first frame spends its 6 copies as 4 arrows and 2 hits, which leaves nothing for the
    // blotches.
    EXPECT_EQ(arrows->_objects.size(), 5u);  // the placed one and 4 copies
    EXPECT_EQ(hits->_objects.size(), 2u);
    EXPECT_EQ(blotches->_objects.size(), 0u);
    EXPECT_TRUE(fresh.Warming());
    world.Frame(0.01f);
    // The second frame makes the 2 missing hits and all 3 blotches, 5 copies in total, so the
    // budget isn't used up and warming ends.
    EXPECT_EQ(hits->_objects.size(), 4u);
    EXPECT_EQ(blotches->_objects.size(), 3u);
    EXPECT_FALSE(fresh.Warming());
    for (const auto& copy : hits->_objects) {
        // Warmed copies must be inactive, otherwise the pool would take them for objects in use.
        EXPECT_FALSE(copy->Object().ActiveInHierarchy());
        EXPECT_EQ(copy->GetTransform().Parent(), &hits->GetTransform());
    }
    // One more frame shows that warming has really stopped: the sum stays at 5 + 4 + 3 = 12.
    world.Frame(0.01f);
    EXPECT_EQ(arrows->_objects.size() + hits->_objects.size() + blotches->_objects.size(), 12u);
}

TEST(PoolAndEffectTypes, AreRegisteredByTheNamesDataUses) {
    // Both registrations come first, because the lookup by name below depends on them.
    RegisterGameComponents();
    app::RegisterEngineComponents();
    for (const char* name :
         {"EffectsPool", "TeslaEffectsPool", "TowerProjectilePool", "UnitsPool", "WeaponsPool", "BlotchesPool",
          "PoolManager", "EffectController", "FlamethrowerEffectController", "TeslaEffectController",
          "TowerProjectile", "Unit", "DisappearingWeapon", "UnitBlotchController", "ParticleSystem", "Light"}) {
        std::unique_ptr<Component> c = CreateComponentByName(name);
        // Checked before the name is read, as an unregistered type gives no object to ask.
        ASSERT_NE(c, nullptr) << name;
        // The object must report the same name it was created by, so that a name survives the
        // round trip.
        EXPECT_EQ(std::string(c->TypeName()), name);
    }
}

}  // namespace
