// The first level loaded from its data files and played headless: a road is carved by
// finger, the wave starts on it, and with no towers every unit of the level's row walks to
// the destination, attacks once with its template's damage, and the level is won.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/app/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputState.h"
#include "engine/navigation/NavigationRuntime.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "engine/services/RunReportData.h"
#include "engine/ui/EventSystemDispatch.h"
#include "game/GameComponents.h"
#include "game/core/GameStatesManager.h"
#include "game/core/PoolManager.h"
#include "game/economy/PlayerHitPoints.h"
#include "game/units/UnitSpawner.h"
#include "game/units/UnitsManager.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/UI.h"
#include "support/LevelSession.h"

namespace rollway {
namespace {

// Starts from level 1 freshly opened with dice off. Two of the tests carve a road and run frames
// until victory; the other two work on the spawner and the pools without any road.
class LevelWaveTest : public testing_support::LevelSession {
protected:
    void SetUp() override {
        OpenLevel(1, 11, Dice::Off);
        // A fatal assertion inside OpenLevel returns from OpenLevel alone, so SetUp has to ask for
        // the failure itself before it searches a scene that may not be there.
        if (HasFatalFailure()) return;
        // These tests watch the whole wave arrive: the player must outlast it.
        if (auto* hp = FindObjectOfType<PlayerHitPoints>()) hp->InitValue(1000);
        hub = GameStatesManager::Instance.Get();
        manager = FindObjectOfType<UnitsManager>();
        ASSERT_TRUE(hub && manager);
    }

    GameStatesManager* hub = nullptr;
    UnitsManager* manager = nullptr;
};

TEST_F(LevelWaveTest, EveryUnitWalksTheCarvedRoadToTheDestinationAndTheLevelIsWon) {
    ASSERT_TRUE(PoolManager::Instance);
    EXPECT_EQ(manager->OriginUnitsAmount, 20) << "level 1's row";
    // Held as a reference into the report, so the checks after the wave read what the run has
    // written since. The null result shows that nothing has been decided yet.
    const auto& level = app::RunReportData::Instance().levels.back();
    EXPECT_TRUE(level["result"].is_null());

    Tap(Vector2{540.0f, 960.0f});
    ASSERT_EQ(hub->Stage(), LevelStages::TowersRolling);
    hub->CallTowersSpawned();
    Frame();
    ASSERT_NO_FATAL_FAILURE(CarveMiddleRoadAndStartTheWave());

    std::vector<int> attacks, arrivals;
    hub->PlayerAttacked.Subscribe([&](int damage) { attacks.push_back(damage); });
    int victories = 0;
    hub->Victory.Subscribe([&] { ++victories; });
    std::set<Unit*> watched;
    float lowestStart = 1e9f;
    // The cap of 60 * 120 = 7200 frames turns a wave that never ends into a failed victory count
    // instead of an endless loop.
    for (int frame = 0; frame < 60 * 120 && victories == 0; ++frame) {
        Frame();
        // Units appear over many frames, so the field is scanned after each one. insert().second
        // is true just the first time a pointer is seen, so a unit gets one handler and its damage
        // is not recorded twice.
        for (const Ref<Unit>& u : manager->Units())
            if (watched.insert(u.Get()).second) {
                lowestStart = std::min(lowestStart, u->GetTransform().Position().z);
                u->Disabled.Subscribe([&arrivals](Unit* unit, bool byDeath) {
                    if (!byDeath) arrivals.push_back(unit->Damage());
                });
            }
    }
    EXPECT_EQ(victories, 1) << manager->UnitsOnField() << " units still on the field";
    EXPECT_GT(lowestStart, 16.5f) << "units appear at the entrance";
    EXPECT_EQ(arrivals.size(), 20u);
    // Comparing the vectors checks three things at once: one attack for each arrival, the damage
    // of that very unit, and the same order.
    EXPECT_EQ(attacks, arrivals);
    EXPECT_EQ(manager->KilledUnitsAmount, 0);
    EXPECT_EQ(level["units"]["spawned"], 20);
    EXPECT_EQ(level["units"]["arrived"], 20);
    EXPECT_EQ(level["units"]["killed"], 0);
    EXPECT_EQ(level["result"], "win");
}

TEST_F(LevelWaveTest, AWaveOfThreeHundredUnitsWalksToItsEndAndTheLevelIsWon) {
    auto* spawner = FindObjectOfType<UnitSpawner>();
    ASSERT_TRUE(spawner);
    UnitsSpawnSettings row;
    row.SpawnersUnitsCount.assign(spawner->SpawnPoints().size(), 0);
    // The whole wave comes from the first spawn point and the others keep zero, so the total stays
    // 300 however many points the level has.
    row.SpawnersUnitsCount[0] = 300;
    row.SpawnCooldown = 0.1f;
    // This has to come before the road is carved, since the crowd checked below takes its room
    // from the row known by then.
    spawner->InitializeSettings(row);

    Tap(Vector2{540.0f, 960.0f});
    hub->CallTowersSpawned();
    Frame();
    ASSERT_NO_FATAL_FAILURE(CarveMiddleRoadAndStartTheWave());
    // The road's navigation mesh is built after the row was read.
    const nav::SurfaceState* navigation = nav::NavigationRuntime::Get().ActiveState();
    ASSERT_TRUE(navigation);
    EXPECT_GE(navigation->crowd.Capacity(), 300) << "room for the whole wave, made from its row";
    int victories = 0;
    hub->Victory.Subscribe([&] { ++victories; });
    int mostOnField = 0;
    // The road lets a unit or two through a second: most of the wave waits at the entrance.
    for (int frame = 0; frame < 60 * 400 && victories == 0; ++frame) {
        Frame();
        mostOnField = std::max(mostOnField, manager->UnitsOnField());
    }
    const auto& level = app::RunReportData::Instance().levels.back();
    EXPECT_EQ(victories, 1) << manager->UnitsOnField() << " units still on the field";
    EXPECT_GT(mostOnField, nav::NavCrowd::kDefaultCapacity) << "more units walked at once than the crowd's first room";
    EXPECT_EQ(level["units"]["spawned"], 300);
    // How the 300 split is left open; what counts is that no unit is lost from the report.
    // get<int>() turns the json values into numbers that can be added.
    EXPECT_EQ(level["units"]["arrived"].get<int>() + level["units"]["killed"].get<int>(), 300);
    EXPECT_EQ(manager->UnitsOnField(), 0);
}

TEST_F(LevelWaveTest, PoolsAreWarmedWithEachKindsShareOfTheWaveWhenItsRowIsRead) {
    auto* spawner = FindObjectOfType<UnitSpawner>();
    ASSERT_TRUE(spawner && PoolManager::Instance);
    PoolManager& pools = *PoolManager::Instance;
    struct Case {
        int units;
        bool medium, big;
        float armourChance;
        // In the case of 1000 units with rates 8 and 12, 1000 / 8 gives 125 and one more makes 126
        // medium; 1000 / 12 gives 83 and one more makes 84 big. That leaves 790 small, and a
        // quarter of them, 197.5, comes out as 198 armoured and 592 plain.
        int plainSmall, armoredSmall, armoredMedium, armoredBig;  // each kind's share
    } cases[] = {
        // 120 units, rates 8 and 12: 16 medium, 11 big, 93 small shared by the chance.
        {120, true, true, 0.5f, 46, 47, 16, 11},
        {150, false, false, 0.0f, 150, 0, 0, 0},
        {1000, true, true, 0.25f, 592, 198, 126, 84},
    };
    UnitsPool* kinds[] = {pools._smallUnitsPool.Get(), pools._armoredSmallUnitsPool.Get(),
                          pools._armoredMediumUnitsPool.Get(), pools._armoredBigUnitsPool.Get()};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.units);
        UnitsSpawnSettings row;
        row.SpawnersUnitsCount.assign(spawner->SpawnPoints().size(), 0);
        row.SpawnersUnitsCount[0] = k.units;
        row.UseMediumUnits = k.medium;
        row.UseBigUnits = k.big;
        // The rates are set even where the flags are off: the second case expects all 150 units to
        // be plain small ones, so a rate must not count without its flag.
        row.MediumUnitRate = 8;
        row.BigUnitRate = 12;
        row.SmallArmoredUnitChance = k.armourChance;
        const int shares[] = {k.plainSmall, k.armoredSmall, k.armoredMedium, k.armoredBig};
        size_t before[4];
        // The cases share the same pools, so sizes are taken before each row is read; what earlier
        // cases copied must not count as copied now.
        for (int i = 0; i < 4; ++i) before[i] = kinds[i]->_objects.size();
        spawner->InitializeSettings(row);
        // A few units a frame: one frame copies no more than its share.
        Frame();
        size_t copied = 0;
        for (int i = 0; i < 4; ++i) copied += kinds[i]->_objects.size() - before[i];
        EXPECT_LE(copied, static_cast<size_t>(UnitSpawner::kUnitsWarmedPerFrame));
        // Enough frames to fill four pools to the cap at the full budget; the + 1 covers the
        // remainder that the integer division drops.
        Frame(4 * UnitSpawner::kMostWarmedUnits / UnitSpawner::kUnitsWarmedPerFrame + 1);
        // Pools never shrink, and hold at most kMostWarmedUnits from warming.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(kinds[i]->_objects.size(),
                      std::max(before[i], static_cast<size_t>(std::min(shares[i], UnitSpawner::kMostWarmedUnits))))
                << "pool " << i;
    }
    // Taking a warmed pool's units copies nothing more.
    const size_t warmed = pools._smallUnitsPool->_objects.size();
    // Takes exactly as many units as the pool holds and spawns each, so a single extra copy would
    // show as a larger pool.
    for (size_t i = 0; i < warmed; ++i) pools.GetUnitByType(UnitType::Small, false)->Spawn({4.5f, -0.65f, 18.0f});
    EXPECT_EQ(pools._smallUnitsPool->_objects.size(), warmed);
}

TEST_F(LevelWaveTest, PoolsServeEveryKindFromTheLevelsTemplates) {
    PoolManager& pools = *PoolManager::Instance;
    struct Case {
        UnitType type;
        bool armored;
        int drops;
    };
    for (const Case& c : {Case{UnitType::Small, false, 1}, Case{UnitType::Small, true, 1},
                          Case{UnitType::Medium, false, 2}, Case{UnitType::Medium, true, 2},
                          Case{UnitType::Big, false, 1}, Case{UnitType::Big, true, 1}}) {
        Unit* u = pools.GetUnitByType(c.type, c.armored);
        ASSERT_TRUE(u);
        EXPECT_EQ(u->Type(), c.type);
        EXPECT_EQ(u->IsArmored(), c.armored);
        EXPECT_TRUE(u->_agent && u->_animator && u->_HPBar && u->_speedRatio && u->AimPoints());
        ASSERT_EQ(u->_drops.size(), static_cast<size_t>(c.drops));
        for (const DroppableItem& d : u->_drops) {
            ASSERT_TRUE(d.Item);
            EXPECT_TRUE(d.Item->GetTransform().IsChildOf(u->GetTransform())) << "the copy's own hand";
        }
        // Dying drops each weapon from its pool, with the death effect and a blotch.
        u->Spawn({4.5f, -0.65f, 18.0f});
        u->DealDamage(1000);
        for (const DroppableItem& d : u->_drops) {
            // The weapon is looked up by the drop's own type, so a type without a pool, or one
            // that leads to another weapon's pool, shows up here.
            auto* weapon = pools.GetWeaponByType(d.Type);
            ASSERT_TRUE(weapon);
            EXPECT_EQ(weapon->Type(), d.Type);
        }
        EXPECT_TRUE(pools.GetUnitDieEffect(c.type));
        EXPECT_TRUE(pools.GetUnitBlotch());
    }
}

}  // namespace
}  // namespace rollway
