// A whole wave on a floor: the road check's corners go to two roads, the wave starts, every
// unit walks its road into the destination's trigger volume and hurts the player, and with
// nobody shooting the level is won when the last unit has arrived.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "UnitsTestKit.h"
#include "game/units/UnitSpawner.h"
#include "game/units/UnitsManager.h"

namespace rollway::unitstest {
namespace {

class WaveSceneTest : public UnitsWorldTest {};

TEST_F(WaveSceneTest, EveryUnitWalksToTheDestinationAttacksAndTheLevelIsWon) {
    AddFloor(-1, -3, 10, 21);
    MakePools();
    // Damage by size, so each attack can be told from the others.
    const Ref<UnitsPool>* pools3[] = {&pools->_smallUnitsPool, &pools->_mediumUnitsPool, &pools->_bigUnitsPool,
                                      &pools->_armoredSmallUnitsPool, &pools->_armoredMediumUnitsPool,
                                      &pools->_armoredBigUnitsPool};
    for (const Ref<UnitsPool>* p : pools3) {
        Unit* t = (*p)->_template.Get();
        t->_damage = 1 + static_cast<int>(t->Type());
        t->_speed = 2.0f;
    }

    const Vector3 line{4.5f, kFloorY, -1.5f};
    UnitWaypointsHandler& roadA = AddRoad({}, line);
    auto& roadB = CreateObject("Road B").AddComponent<UnitWaypointsHandler>();
    roadB._destination = destination;

    auto& manager = CreateObject("Units Manager").AddComponent<UnitsManager>();
    SceneObject& s = CreateObject("Spawner");
    s.SetActive(false);
    const Vector3 entrances[] = {{2.5f, kFloorY, 18.5f}, {6.5f, kFloorY, 18.5f}};
    UnitWaypointsHandler* roads[] = {&roadA, &roadB};
    for (int i = 0; i < 2; ++i) {
        SceneObject& p = CreateObject("Entrance", &s.GetTransform());
        p.GetTransform().SetPosition(entrances[i]);
        p.AddComponent<UnitSpawnPoint>()._waypoints = roads[i];
    }
    auto& spawner = s.AddComponent<UnitSpawner>();
    auto preset = std::make_shared<UnitsSpawnSettingsPreset>();
    UnitsSpawnSettings row;
    row.SpawnersUnitsCount = {12, 12};
    row.MediumUnitRate = 4;
    row.BigUnitRate = 6;
    preset->SpawnSettings = {row};
    spawner._preset = Asset<UnitsSpawnSettingsPreset>(preset);
    spawner._unitsManager = &manager;
    manager._spawner = &spawner;
    s.SetActive(true);
    world.Frame(kFrame);

    // What the road check hands over once the road is accepted.
    for (int i = 0; i < 2; ++i) {
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath(entrances[i], line, path));
        ASSERT_EQ(path.status, NavMeshPathStatus::PathComplete);
        roads[i]->AssignPathCorners(path.corners);
        ASSERT_GE(roads[i]->Waypoints().size(), 3u);
    }

    std::vector<int> attacks, arrivals;
    int victories = 0, kills = 0;
    hub.PlayerAttacked.Subscribe([&](int damage) { attacks.push_back(damage); });
    hub.Victory.Subscribe([&] {
        ++victories;
        EXPECT_EQ(manager.UnitsOnField(), 0);
    });
    std::set<Unit*> watched;
    hub.CallStartSpawnEnemies();
    for (int frame = 0; frame < 60 * 90 && victories == 0; ++frame) {
        world.Frame(kFrame);
        for (const Ref<Unit>& u : manager.Units())
            if (watched.insert(u.Get()).second)
                u->Disabled.Subscribe([&](Unit* unit, bool byDeath) {
                    if (byDeath) ++kills;
                    else arrivals.push_back(unit->Damage());
                });
    }
    EXPECT_EQ(victories, 1);
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(arrivals.size(), 24u);
    EXPECT_EQ(attacks, arrivals) << "each arrival attacks once, with its own damage";
    EXPECT_EQ(manager.KilledUnitsAmount, 0);
    EXPECT_EQ(manager.OriginUnitsAmount, 24);
    EXPECT_NE(std::set<int>(attacks.begin(), attacks.end()).size(), 1u) << "a mix of sizes came";
}

}  // namespace
}  // namespace rollway::unitstest
