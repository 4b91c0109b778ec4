// Carving the road with a finger: strokes, their gates, obstacles and restorations.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "DrawingKit.h"
#include "game/terrain/TerrainLayout.h"
#include "platform/UI.h"

namespace rollway::terraintest {
namespace {

// Gives the live block, so a later read shows its state at that time. x must be 0 to 8 and z 0 to
// 15, as the index is not checked.
const DestructibleBlock& BlockAt(const DrawingKit& kit, int x, int z) {
    return *kit.terrain->Blocks()[static_cast<size_t>(BlockIndex(x, z, 9))];
}
// A block is untouched only if its single outline matches a fresh one point for point and its
// volume is exactly 1/3. A block cut in two has more outlines and one carved away has none, so the
// size test also guards the access to the first.
bool Untouched(const DrawingKit& kit, int x, int z) {
    const DestructibleBlock& b = BlockAt(kit, x, z);
    return b.Polygons().size() == 1 && b.Polygons()[0] == FreshBlockOutline(x, z, 100000) &&
           b.CurrentSurfaceVolume() == 1.0f / 3.0f;
}

class RuntimeCircleClipperTest : public ::testing::Test {
protected:
    void SetUp() override { kit.hub->CallTowersSpawned(); }
    DrawingKit kit;
};

TEST_F(RuntimeCircleClipperTest, ATapCarvesExactlyOneCircleWhereTheFingerTouches) {
    const auto before = kit.Snapshot();
    kit.Down({2.0f, 0.0f, 3.0f});
    kit.Up();
    EXPECT_FALSE(kit.clipper->IsDrawing());
    EXPECT_FALSE(kit.clipper->HasAnchor());
    // The point found from the screen is only close to (2, 3), so the exact one is kept for the
    // replay below.
    const Vector3 touched = kit.clipper->CurrentTouchPoint();
    EXPECT_NEAR(touched.x, 2.0f, 1e-3f);
    EXPECT_NEAR(touched.z, 3.0f, 1e-3f);
    const auto tapped = kit.Snapshot();
    const float points = kit.budget->CurrentPoints();
    EXPECT_LT(points, 100.0f);
    EXPECT_EQ(kit.hub->Stage(), LevelStages::DrawingPath);

    // Replays the tap on the blocks as they were before it: one circle of the finger's radius at
    // the very point the clipper used. The comparison is exact, so a second circle or a slightly
    // shifted centre would show.
    kit.terrain->LoadBlocksData(before);
    CircleClipShape circle(0.6f, 20);
    circle.SetCenter(touched);
    kit.terrain->ExecuteClip(circle, false);
    EXPECT_EQ(kit.FirstDifference(tapped), -1);
}

TEST_F(RuntimeCircleClipperTest, SmallMovesAddUpUntilTheFingerIsFarEnoughFromTheAnchor) {
    kit.Down({4.5f, 0.0f, 3.0f});
    const Vector3 anchor = kit.clipper->PreviousTouchPoint();
    kit.MoveTo({4.5f, 0.0f, 3.15f});
    EXPECT_EQ(kit.clipper->PreviousTouchPoint(), anchor);  // 0.15 is not far enough
    // Taken after the short move, so the difference found below can only come from the second
    // move.
    const auto waiting = kit.Snapshot();
    // The distance counts from the anchor: 3.3 - 3.0 = 0.3 is enough. Measured from the last
    // position it would be 0.15 again, and a slow finger would never carve.
    kit.MoveTo({4.5f, 0.0f, 3.3f});
    EXPECT_NEAR(kit.clipper->PreviousTouchPoint().z, 3.3f, 1e-3f);  // the capsule spans both moves
    EXPECT_NE(kit.FirstDifference(waiting), -1);
    kit.Up();
}

TEST_F(RuntimeCircleClipperTest, AStrokeAcrossAnObstacleSparesItsGroundAndResumesBeyondIt) {
    kit.AddObstacle({4.5f, 0.5f, 8.5f}, {3.0f, 1.0f, 3.0f});  // over blocks x 3..5, z 7..9
    kit.Frame();
    kit.Stroke({4.5f, 0.0f, 3.0f}, {4.5f, 0.0f, 14.0f});
    // Only the middle row is checked, so how close the carving may come to the obstacle's edges is
    // left open.
    for (int x = 3; x <= 5; ++x) EXPECT_TRUE(Untouched(kit, x, 8)) << x;
    // Ground is lost at z 5 before the obstacle and at z 11 and 13 beyond it, so the stroke
    // stopped and then resumed.
    EXPECT_LT(BlockAt(kit, 4, 5).CurrentSurfaceVolume(), 1.0f / 3.0f);
    EXPECT_LT(BlockAt(kit, 4, 11).CurrentSurfaceVolume(), 1.0f / 3.0f);
    EXPECT_LT(BlockAt(kit, 4, 13).CurrentSurfaceVolume(), 1.0f / 3.0f);

    // A touch that begins on the obstacle never carves, even when it leaves it.
    const auto before = kit.Snapshot();
    // Starts at the obstacle's centre and leaves it at x 3, with 1.5 of open ground still to
    // cross.
    kit.Stroke({4.5f, 0.0f, 8.5f}, {1.5f, 0.0f, 8.5f});
    EXPECT_EQ(kit.FirstDifference(before), -1);
}

TEST_F(RuntimeCircleClipperTest, TheInterfaceStopsANewStrokeButNotOneThatPassesOverIt) {
    SceneObject& canvasObject = CreateObject("Canvas");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>();
    SceneObject& panel = CreateObject("Left Panel", &canvasObject.GetTransform());
    auto& rect = panel.AddComponent<RectTransform>();
    // With no extra size, the panel fills exactly its anchors: the left 40 % of the screen at full
    // height.
    rect._anchorMin = {0.0f, 0.0f};
    rect._anchorMax = {0.4f, 1.0f};
    rect._sizeDelta = {0.0f, 0.0f};
    panel.AddComponent<Image>();
    kit.Frame();
    // Makes sure the first stroke really starts under the panel; otherwise the checks below would
    // test nothing.
    ASSERT_LT(kit.ScreenOf({1.5f, 0.0f, 8.5f}).x, 0.4f * static_cast<float>(kit.input.Width()));

    const auto before = kit.Snapshot();
    kit.Stroke({1.5f, 0.0f, 8.5f}, {1.5f, 0.0f, 11.5f});
    EXPECT_EQ(kit.FirstDifference(before), -1);
    EXPECT_EQ(kit.budget->CurrentPoints(), 100.0f);

    // Starts at x 7.5, clear of the panel, and ends beneath it. The interface is asked only when
    // the finger goes down, so block (1, 4) under the panel is carved too.
    kit.Stroke({7.5f, 0.0f, 4.5f}, {1.5f, 0.0f, 4.5f});
    EXPECT_LT(BlockAt(kit, 1, 4).CurrentSurfaceVolume(), 1.0f / 3.0f);
    EXPECT_LT(BlockAt(kit, 7, 4).CurrentSurfaceVolume(), 1.0f / 3.0f);
}

// Not on the fixture, because each gate needs a world of its own.
TEST(RuntimeCircleClipperGates, NothingIsCarvedWhileAGateIsClosed) {
    struct Gate {
        const char* name;
        std::function<void(DrawingKit&)> close;
    };
    const Gate gates[] = {
        {"tutorial blocks drawing", [](DrawingKit&) { TutorialsManager::DrawingBlocked = true; }},
        {"a tower is pressed", [](DrawingKit&) { TowerClickCatcher::Pressed = true; }},
        {"the tower selector is open", [](DrawingKit&) { TowerSelector::IsEnabled = true; }},
        {"the budget is empty",
         [](DrawingKit& k) {
             k.budget->SubtractClippingPoints(100.0f);
             // Leaves the empty budget as the one thing holding the stroke back, not the stage.
             k.hub->CallFailedPathRestored();  // back in DrawingPath, still empty
         }},
        {"before the dice", [](DrawingKit& k) { k.hub->CallTowersRollingStarted(); }},
        {"during the wave", [](DrawingKit& k) { k.hub->CallStartSpawnEnemies(); }},
        {"while a failed road is undone", [](DrawingKit& k) { k.hub->CallPathDrawingFailed(); }},
        {"while a redraw rises", [](DrawingKit& k) { k.hub->CallManuallyTerrainRestore(); }},
    };
    for (const Gate& gate : gates) {
        // Freed at the end of each round, so one gate's world is gone before the next is built.
        auto kit = std::make_unique<DrawingKit>();
        kit->hub->CallTowersSpawned();
        // Closed after the towers have spawned, because some gates move the stage and that call
        // would move it again.
        gate.close(*kit);
        // Blocks and points are read after the gate is closed, since closing it may change them:
        // the empty budget starts from 0, not 100. Whatever differs later is the stroke's doing.
        const auto before = kit->Snapshot();
        const float points = kit->budget->CurrentPoints();
        kit->Frame(2);  // a moment later
        kit->Stroke({4.5f, 0.0f, 2.0f}, {4.5f, 0.0f, 6.0f});
        EXPECT_EQ(kit->FirstDifference(before), -1) << gate.name;
        EXPECT_EQ(kit->budget->CurrentPoints(), points) << gate.name;
    }
}

// Counts what path drawing tells the hints.
class DrawCountingTutorials : public TutorialsManager {
    ROLLWAY_COMPONENT(DrawCountingTutorials)
    void CompleteFirstDrawTutorial() override { ++firstDraws; }
    int firstDraws = 0;
};

// The first-draw hint is passed when a touch that carved ends, not before the finger is up,
// and not by a touch that never carved.
TEST(RuntimeCircleClipperHints, OnlyAFinishedTouchThatCarvedPassesTheFirstDraw) {
    // The touch runs with drawing already open, and firstDraws is how often the hint must have
    // been completed by its end.
    struct Case {
        const char* name;
        std::function<void(DrawingKit&)> touch;
        int firstDraws;
    };
    const Case cases[] = {
        {"a stroke on the board", [](DrawingKit& k) { k.Stroke({4.5f, 0.0f, 2.0f}, {4.5f, 0.0f, 6.0f}); }, 1},
        {"a tap on the board",
         [](DrawingKit& k) {
             k.Down({2.0f, 0.0f, 3.0f});
             k.Up();
         },
         1},
        {"a stroke begun on an obstacle",
         [](DrawingKit& k) {
             // The obstacle covers z 1 to 3. The stroke starts on it and crosses open ground up to
             // z 6, yet never carves.
             k.AddObstacle({4.5f, 0.5f, 2.0f}, {2.0f, 1.0f, 2.0f});
             k.Stroke({4.5f, 0.0f, 2.0f}, {4.5f, 0.0f, 6.0f});
         },
         0},
        {"a stroke while the tower selector is open",
         [](DrawingKit& k) {
             TowerSelector::IsEnabled = true;
             k.Stroke({4.5f, 0.0f, 2.0f}, {4.5f, 0.0f, 6.0f});
         },
         0},
    };
    for (const Case& c : cases) {
        auto kit = std::make_unique<DrawingKit>();
        // Created after the kit, whose world the object has to join, and before the touch that it
        // counts.
        auto& tutorials = CreateObject("Tutorials").AddComponent<DrawCountingTutorials>();
        kit->hub->CallTowersSpawned();
        c.touch(*kit);
        EXPECT_EQ(tutorials.firstDraws, c.firstDraws) << c.name;
    }
    // Still down after carving: not yet.
    DrawingKit kit;
    auto& tutorials = CreateObject("Tutorials").AddComponent<DrawCountingTutorials>();
    kit.hub->CallTowersSpawned();
    // The last argument leaves the finger down, so the carving is done but the touch has not
    // ended.
    kit.Stroke({4.5f, 0.0f, 2.0f}, {4.5f, 0.0f, 6.0f}, 0.3f, false);
    EXPECT_EQ(tutorials.firstDraws, 0);
    kit.Up();
    EXPECT_EQ(tutorials.firstDraws, 1);
}

TEST_F(RuntimeCircleClipperTest, ARedrawRisePausesAStrokeThatCarriesOnOnceItIsOver) {
    kit.Stroke({4.5f, 0.0f, 2.0f}, {4.5f, 0.0f, 6.0f});
    kit.hub->CallManuallyTerrainRestore();
    kit.Frame(5);  // 0.1 s into the rise
    const float points = kit.budget->CurrentPoints();
    // The points are back while the ground is still rising, so the stroke below is not held back
    // by an empty budget.
    ASSERT_EQ(points, 100.0f);
    // Drawn to its end, finger lifted, before the wait. Block (1, 11) lies on its way and must
    // stay whole, and the points must not move.
    kit.Stroke({1.5f, 0.0f, 10.0f}, {1.5f, 0.0f, 14.0f});
    ASSERT_TRUE(kit.FrameUntil([&] { return !kit.restorer->IsRestoring(); }));
    EXPECT_TRUE(Untouched(kit, 1, 11));
    EXPECT_EQ(kit.budget->CurrentPoints(), 100.0f);

    // The same stroke again now carves and costs points, so it was the rise that held back the
    // first one.
    kit.Stroke({1.5f, 0.0f, 10.0f}, {1.5f, 0.0f, 14.0f});
    EXPECT_FALSE(Untouched(kit, 1, 11));
    EXPECT_LT(kit.budget->CurrentPoints(), 100.0f);
}

TEST_F(RuntimeCircleClipperTest, AFingerHeldThroughAFailedRoadCarriesOnFromWhereItIsNow) {
    kit.Stroke({4.5f, 0.0f, 2.0f}, {4.5f, 0.0f, 6.0f}, 0.3f, false);
    kit.hub->CallPathDrawingFailed();
    kit.MoveTo({1.5f, 0.0f, 12.0f});  // ignored while the road is undone
    ASSERT_TRUE(kit.FrameUntil([&] { return kit.hub->Stage() == LevelStages::DrawingPath; }));
    // The anchor has followed the finger to where it now rests, although no move came after the
    // road was undone.
    EXPECT_NEAR(kit.clipper->PreviousTouchPoint().x, 1.5f, 1e-3f);
    EXPECT_NEAR(kit.clipper->PreviousTouchPoint().z, 12.0f, 1e-3f);
    // The next move carves a short capsule there, not one from the old anchor.
    kit.MoveTo({1.5f, 0.0f, 12.6f});
    kit.Up();
    // A capsule from the old anchor (4.5, 6) to (1.5, 12.6) would pass x 3.14 at z 9 and cut this
    // block. The short one stays near x 1.5.
    EXPECT_TRUE(Untouched(kit, 3, 9));
    EXPECT_FALSE(Untouched(kit, 1, 12));
}

}  // namespace
}  // namespace rollway::terraintest
