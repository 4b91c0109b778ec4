/*
 * Checks how towers and their pedestals are built, switched and removed by the spawner, without
 * taps or menus. The spawner keeps one list of towers and one of pedestals, while the scene holds
 * the objects under two different parents, so the tests compare the lists with the child counts.
 * Removed objects leave the scene with a frame, which is why a Frame call comes before those
 * counts. The last test follows the towers into the run report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlacementKit.h"
#include "game/core/ObjectsPool.h"
#include "game/core/PoolManager.h"
#include "game/terrain/Obstacle.h"
#include "platform/Log.h"

using namespace rollway;
using namespace rollway::placementkit;

namespace {

using TowersSpawnerTest = PlacementWorld;

TEST_F(TowersSpawnerTest, BuildsAPedestalOnTheFloorAndTheTowerOnItsTopWithASpawnEffect) {
    // A pool with one spawn effect, waiting inactive.
    SceneObject& pools = CreateObject("Pools");
    EffectsPool& effects = CreateObject("Spawn Effects", &pools.GetTransform()).AddComponent<EffectsPool>();
    SceneObject& effect = CreateObject("Effect", &effects.GetTransform());
    effect.AddComponent<EffectController>();
    // Inactive means free to the pool. The effect being active after the build is the sign that
    // the spawner took it.
    effect.SetActive(false);
    pools.AddComponent<PoolManager>()._towerSpawnEffectsPool = &effects;
    // Lets the pool objects start before a tower asks for an effect.
    Frame();

    Tower* tower = Build({2.0f, 5.0f, 4.0f}, kMortar);  // the die's height is ignored
    ASSERT_NE(tower, nullptr);
    ASSERT_EQ(spawner->Pedestals().size(), 1u);
    const TowerPedestal& pedestal = *spawner->Pedestals()[0].Get();
    EXPECT_EQ(pedestal.GetTransform().Parent(), &pedestalsParent->GetTransform());
    EXPECT_EQ(pedestal.GetTransform().Position(), Vector3(2.0f, -0.65f, 4.0f));
    EXPECT_EQ(tower->GetTransform().Parent(), &spawner->GetTransform());
    // The pedestal stands on the floor at -0.65 and its top is 0.75 higher, so the tower's height
    // is 0.1, whatever height was passed in.
    EXPECT_EQ(tower->GetTransform().Position(), Vector3(2.0f, -0.65f + 0.75f, 4.0f));
    EXPECT_EQ(tower->Index(), kMortar);
    EXPECT_EQ(spawner->Towers().size(), 1u);
    EXPECT_TRUE(effect.ActiveSelf());
    EXPECT_EQ(effect.GetTransform().Position(), tower->GetTransform().Position());
}

TEST_F(TowersSpawnerTest, ASwitchedTowerGoesToTheEndOnTheSamePedestal) {
    Tower* first = Build({2, 0, 4}, kCatapult);
    Tower* second = Build({6, 0, 9}, kMortar);
    Tower* third = Build({3, 0, 12}, kCatapult);
    // Copied before the switch, which destroys the first tower.
    const Vector3 where = first->GetTransform().Position();

    // The list [first, second, third] becomes [second, third, new]. Indices kept from before a
    // switch therefore point at other towers, while the number of pedestals stays at three because
    // the old one is reused.
    spawner->SwitchTower(first, *preset->At(kBallista), kBallista);
    ASSERT_EQ(spawner->Towers().size(), 3u);
    EXPECT_EQ(spawner->Towers()[0].Get(), second);
    EXPECT_EQ(spawner->Towers()[1].Get(), third);
    const Tower* switched = spawner->Towers()[2].Get();
    ASSERT_NE(switched, nullptr);
    EXPECT_EQ(switched->Index(), kBallista);
    EXPECT_EQ(switched->GetTransform().Position(), where);
    EXPECT_EQ(spawner->Pedestals().size(), 3u);
    EXPECT_EQ(pedestalsParent->GetTransform().ChildCount(), 3u);

    Frame();
    EXPECT_EQ(LiveTowers(), 3u);
    EXPECT_EQ(spawner->GetTransform().ChildCount(), 3u) << "the replaced tower is gone";
}

TEST_F(TowersSpawnerTest, DeleteTowersRemovesEveryTowerAndPedestalAlsoAfterASwitch) {
    Tower* first = Build({2, 0, 4}, kCatapult);
    Build({6, 0, 9}, kMortar);
    // The switch comes first because it moves a tower to another place in the list. The deletion
    // still has to find each pedestal, including the reused one.
    spawner->SwitchTower(first, *preset->At(kMortar), kMortar);
    Frame();

    spawner->DeleteTowers();
    EXPECT_TRUE(spawner->Towers().empty());
    EXPECT_TRUE(spawner->Pedestals().empty());
    Frame();
    EXPECT_EQ(spawner->GetTransform().ChildCount(), 0u);
    EXPECT_EQ(pedestalsParent->GetTransform().ChildCount(), 0u);
}

// Whether the level holds an obstacle whose look the pedestals can borrow.
struct LookCase {
    const char* name;
    bool levelHasObstacle;
};
class PedestalLookTest : public PlacementWorld, public ::testing::WithParamInterface<LookCase> {};

TEST_P(PedestalLookTest, PedestalsTakeTheObstacleLookOnlyWhenTheLevelHasOne) {
    const Color rock{0.5f, 0.45f, 0.4f, 1.0f};
    if (GetParam().levelHasObstacle) {
        SceneObject& o = CreateObject("Rock");
        MeshRenderer& renderer = o.AddComponent<MeshRenderer>();
        renderer._color = rock;
        renderer._texture = "rock";
        // The obstacle needs its renderer, since that is where the colour and texture are taken
        // from.
        o.AddComponent<Obstacle>()._renderer = &renderer;
    }
    // A spawner made now, so that it looks for the obstacle when it starts.
    TowersSpawner& fresh = CreateObject("Fresh Spawner").AddComponent<TowersSpawner>();
    // Both references are set before the frame in which the new spawner starts. The obstacle has
    // to exist by then too, which is why it is created above.
    fresh._pedestalTemplate = spawner->_pedestalTemplate;
    fresh._pedestalsParent = pedestalsParent;
    Frame();

    fresh.SpawnTower({4, 0, 8}, *preset->At(kCatapult), kCatapult, true);
    const MeshRenderer& look = *fresh.Pedestals()[0]->_renderer.Get();
    // Without an obstacle the pedestal keeps its own colour and has no texture.
    EXPECT_EQ(look._color, GetParam().levelHasObstacle ? rock : kPedestalColor);
    EXPECT_EQ(look._texture, GetParam().levelHasObstacle ? "rock" : "");
}

INSTANTIATE_TEST_SUITE_P(Levels, PedestalLookTest,
                         ::testing::Values(LookCase{"WithObstacle", true}, LookCase{"WithoutObstacle", false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(TowersSpawnerTest, ATowerBuiltWithoutAnyPedestalStandsOnTheFloor) {
    // The false turns the pedestal off: the tower gets the floor height of -0.65 instead of 0.1,
    // and the pedestal list stays empty.
    Tower* tower = spawner->SpawnTower({4, 0, 8}, *preset->At(kCatapult), kCatapult, false);
    ASSERT_NE(tower, nullptr);
    EXPECT_FLOAT_EQ(tower->GetTransform().Position().y, -0.65f);
    EXPECT_TRUE(spawner->Pedestals().empty());
}

TEST_F(TowersSpawnerTest, BadCallsChangeNothingAndSaySo) {
    Tower* built = Build({2, 0, 4}, kCatapult);
    // A tower this spawner did not build.
    Tower& stranger = Instantiate(*preset->At(kMortar)->TowerTemplate.Get());
    // A copy, so that removing the template leaves the shared preset intact.
    TowerData noTemplate = *preset->At(kMortar);
    noTemplate.TowerTemplate = nullptr;
    ScopedLogCapture log;
    // Three calls that can't be carried out: a tower from outside the list, a switch to a kind
    // without a template, and a build without one. Each writes one log line, and the switch must
    // fail before it removes the old tower.
    spawner->SwitchTower(&stranger, *preset->At(kBallista), kBallista);
    spawner->SwitchTower(built, noTemplate, kMortar);
    EXPECT_EQ(spawner->SpawnTower({5, 0, 5}, noTemplate, kMortar, true), nullptr);
    ASSERT_EQ(spawner->Towers().size(), 1u);
    EXPECT_EQ(spawner->Towers()[0].Get(), built);
    EXPECT_EQ(spawner->Pedestals().size(), 1u);
    EXPECT_FALSE(stranger.Object().IsDestroyed());
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(TowersSpawnerTest, ARandomTowerPositionIsOneOfTheTowers) {
    // With no tower to choose from, the spawner's own position is returned.
    EXPECT_EQ(spawner->GetRandomSpawnedTowerPosition(), spawner->GetTransform().Position()) << "no tower yet";
    std::vector<Vector3> spots;
    for (const Vector3& p : {Vector3{2, 0, 4}, Vector3{6, 0, 9}, Vector3{3, 0, 12}})
        spots.push_back(Build(p, kCatapult)->GetTransform().Position());
    // The choice is random, so repeated draws make a position from outside the list more likely to
    // show. The loop doesn't demand that every tower is drawn.
    for (int i = 0; i < 20; ++i) {
        const Vector3 p = spawner->GetRandomSpawnedTowerPosition();
        EXPECT_NE(std::find(spots.begin(), spots.end(), p), spots.end());
    }
}

TEST_F(TowersSpawnerTest, TheReportListsTheKindsStandingWhenTheWaveStarts) {
    // A reference into the report, so the later check sees what the start of the wave writes to
    // it.
    const auto& level = app::RunReportData::Instance().levels.back();
    EXPECT_EQ(level["rerolls"], 0);
    EXPECT_EQ(level["towers"], app::Json::array());

    Tower* first = Build({2, 0, 4}, kCatapult);
    Build({6, 0, 9}, kMortar);
    spawner->SwitchTower(first, *preset->At(kBallista), kBallista);
    hub->CallStartSpawnEnemies();
    // The catapult was replaced before the wave and is absent. The order is that of the spawner's
    // list after the switch: the mortar first, then the ballista at the end.
    EXPECT_EQ(level["towers"], (app::Json{kMortar, kBallista}));
}

}  // namespace
