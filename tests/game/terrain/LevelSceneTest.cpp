// A level scene loaded from its data files and played headless with scripted touches:
// the road is drawn by finger, checked, and either starts the wave or is undone.
#include <gtest/gtest.h>

#include <string>

#include "TerrainKit.h"
#include "engine/app/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputState.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystemDispatch.h"
#include "game/GameComponents.h"
#include "game/core/GameStatesManager.h"
#include "game/terrain/ClipCostBar.h"
#include "game/terrain/ClipCostHandler.h"
#include "game/terrain/DestructibleTerrain.h"
#include "game/terrain/DrawStageButtons.h"
#include "game/terrain/PathChecker.h"
#include "game/terrain/TerrainLayout.h"
#include "game/terrain/TerrainRestorer.h"
#include "game/units/UnitWaypointsHandler.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/UI.h"
#include "support/LevelSession.h"

namespace rollway {
namespace {

// Whether terrain-local (x, z) is still ground: the outlines' winding number there.
bool IsGround(const DestructibleTerrain& terrain, float x, float z) {
    // Truncation picks the block, so (4.5, 13.0) reads block x 4, z 13 of the board 9 blocks wide.
    // The index is not checked: callers must stay on the board.
    const int bx = static_cast<int>(x), bz = static_cast<int>(z);
    const DestructibleBlock& block = *terrain.Blocks()[static_cast<size_t>(BlockIndex(bx, bz, 9))];
    // Outlines are kept in whole units, 100000 to a block side, so 4.5 becomes 450000.
    const double px = x * 100000.0, pz = z * 100000.0;
    int winding = 0;
    for (const Polygon& outline : block.Polygons())
        for (size_t i = 0; i < outline.size(); ++i) {
            const Vector2i a = outline[i], b = outline[(i + 1) % outline.size()];
            // The cross product of the edge and the line from its start to the point: positive
            // when the point lies left of the edge.
            const double side = static_cast<double>(b.x - a.x) * (pz - static_cast<double>(a.y)) -
                                (px - static_cast<double>(a.x)) * static_cast<double>(b.y - a.y);
            // Each edge counts from its lower end up to, but not including, its upper end. A
            // corner exactly at pz is thus counted once and a level edge never. For a
            // counterclockwise block, only the right-hand edge counts for a point inside, which
            // gives 1.
            if (static_cast<double>(a.y) <= pz && static_cast<double>(b.y) > pz && side > 0) ++winding;
            if (static_cast<double>(a.y) > pz && static_cast<double>(b.y) <= pz && side < 0) --winding;
        }
    // A hole wound the other way adds -1 and cancels the outer outline to 0, so its inside is not
    // ground. A block with no outlines left gives 0 as well.
    return winding != 0;
}

// Each test calls Load first. The pointers are plain ones into the scene, so the terrain's must
// not be followed once the wave has replaced it.
class LevelSceneTest : public testing_support::LevelSession {
protected:
    // An ASSERT in here ends only this helper, which is why the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    void Load(int sceneIndex) {
        OpenLevel(sceneIndex, 7, Dice::Off);
        if (HasFatalFailure()) return;
        hub = GameStatesManager::Instance.Get();
        terrain = FindObjectOfType<DestructibleTerrain>();
        budget = FindObjectOfType<ClipCostHandler>();
        buttons = FindObjectOfType<DrawStageButtons>(true);
        road = FindObjectOfType<UnitWaypointsHandler>();
        restorer = FindObjectOfType<TerrainRestorer>();
        ASSERT_TRUE(hub && terrain && budget && buttons && road && restorer);
        ASSERT_TRUE(buttons->_startWaveButton && buttons->_redrawButton);

        // The first tap starts the level; the dice would land next.
        Tap(Vector2{540.0f, 960.0f});
        ASSERT_EQ(hub->Stage(), LevelStages::TowersRolling);
        // Called by hand because the dice are off. Without it the level would stay in
        // TowersRolling and no stroke could carve.
        hub->CallTowersSpawned();
        Frame();
    }
    // The stage is tested before each frame and once more after the last, so no frame runs if it
    // already holds, and reaching it on the final frame still counts.
    bool FrameUntil(LevelStages stage, int maxFrames = 300) {
        for (int i = 0; i < maxFrames && hub->Stage() != stage; ++i) Frame();
        return hub->Stage() == stage;
    }
    GameStatesManager* hub = nullptr;
    DestructibleTerrain* terrain = nullptr;
    ClipCostHandler* budget = nullptr;
    DrawStageButtons* buttons = nullptr;
    UnitWaypointsHandler* road = nullptr;
    TerrainRestorer* restorer = nullptr;
};

TEST_F(LevelSceneTest, AStraightRoadLightsStartWaveAndPressingItStartsTheWaveOnThatRoad) {
    ASSERT_NO_FATAL_FAILURE(Load(1));
    terraintest::EventCounter spawns{hub->StartSpawnEnemies};
    // The board spans z 0 to 16, so this stroke runs past both edges and leaves no ground closing
    // either end of the road.
    Stroke({4.5f, 0.0f, 16.6f}, {4.5f, 0.0f, -0.6f});
    EXPECT_EQ(hub->Stage(), LevelStages::DrawingPath);
    CustomButton& startWave = *buttons->_startWaveButton;
    ASSERT_TRUE(startWave.IsEnabled);
    EXPECT_TRUE(startWave.Object().ActiveInHierarchy());
    // The road must have cost something and left something over. The exact price is left open.
    EXPECT_LT(budget->Value(), 100);
    EXPECT_GT(budget->Value(), 0);
    ClipCostBar* bar = FindObjectOfType<ClipCostBar>(true);
    ASSERT_TRUE(bar && bar->_textValue);
    EXPECT_TRUE(bar->Object().ActiveInHierarchy());  // shown since the first paying carve
    EXPECT_EQ(bar->_textValue->GetText(), std::to_string(budget->Value()));

    Frame(40);  // the button finishes appearing
    const ScreenRect rect = startWave.GetComponent<RectTransform>()->ScreenRectangle();
    // A Ref turns false when its object is destroyed, while the plain pointer would go on looking
    // valid.
    const Ref<DestructibleTerrain> terrainLeft = terrain;
    // The press goes in as a touch on the screen, so it has to find its way to the button through
    // the interface.
    Tap(rect.Center());
    EXPECT_EQ(spawns.count, 1);
    EXPECT_EQ(hub->Stage(), LevelStages::Defense);
    const auto& corners = road->PathCorners();
    ASSERT_GE(corners.size(), 2u);
    // Corners run from the entrance to the destination, and both lie outside the board, beyond z
    // 16 and below z 0.
    EXPECT_NEAR(corners.front().z, 18.0f, 0.5f);
    EXPECT_NEAR(corners.back().z, -1.5f, 0.5f);
    EXPECT_FALSE(road->Waypoints().empty());
    EXPECT_FALSE(startWave.IsEnabled);
    // The button is disabled at once, but it and the bar need some frames before their objects
    // turn inactive.
    Frame(40);
    EXPECT_FALSE(bar->Object().ActiveInHierarchy());
    EXPECT_FALSE(startWave.Object().ActiveInHierarchy());

    // The wave is played on the merged terrain.
    EXPECT_FALSE(terrainLeft);
}

TEST_F(LevelSceneTest, ARoadThatStopsShortFailsRisesBackAndDrawingResumes) {
    ASSERT_NO_FATAL_FAILURE(Load(1));
    budget->InitValue(20);  // a small budget runs dry half way down the board
    terraintest::EventCounter failures{hub->PathDrawingFailed};
    terraintest::EventCounter restored{hub->FailedPathRestored};
    // The same stroke as on the full budget. The test never ends the drawing itself: running out
    // of points is enough to fail the road.
    Stroke({4.5f, 0.0f, 16.6f}, {4.5f, 0.0f, -0.6f});
    EXPECT_EQ(failures.count, 1);
    EXPECT_FALSE(buttons->_startWaveButton->IsEnabled);
    ASSERT_TRUE(FrameUntil(LevelStages::DrawingPath));
    EXPECT_EQ(restored.count, 1);
    EXPECT_FALSE(restorer->IsRestoring());
    // The refund goes back to the 20 set above, not to 100.
    EXPECT_EQ(budget->Value(), 20);
    EXPECT_TRUE(budget->HavePoints());
    // A whole block measures 1/3. The comparison is exact, so a block missing even a sliver fails.
    for (const auto& block : terrain->Blocks()) EXPECT_EQ(block->CurrentSurfaceVolume(), 1.0f / 3.0f);
    EXPECT_TRUE(road->Waypoints().empty());
}

TEST_F(LevelSceneTest, TheRockOfLevelTwoCannotBeCarved) {
    ASSERT_NO_FATAL_FAILURE(Load(2));
    Stroke({4.5f, 0.0f, 14.0f}, {4.5f, 0.0f, 4.0f});
    // Carved ground on both sides shows that the stroke was live and went on past the rock.
    // Without these two checks, a stroke that never began would pass as well.
    EXPECT_FALSE(IsGround(*terrain, 4.5f, 13.0f));
    EXPECT_FALSE(IsGround(*terrain, 4.5f, 5.0f));
    for (float z : {8.5f, 9.0f, 9.5f}) EXPECT_TRUE(IsGround(*terrain, 4.5f, z)) << z;
}

}  // namespace
}  // namespace rollway
