// Undoing the road: the snapshots, the rise of the copy and the budget during it.
#include <gtest/gtest.h>

#include "TerrainKit.h"

namespace rollway::terraintest {
namespace {

class TerrainRestorerTest : public ::testing::Test {
protected:
    // Dice carve two tower spots, then the level reaches TowersSpawned.
    void LandDice() {
        // Passing false leaves the budget alone: the reroll test lands the dice first and still
        // ends on 90 after taking 10 points off 100.
        kit.Carve({2.5f, 0.0f, 4.5f}, false);
        kit.Carve({6.5f, 0.0f, 11.5f}, false);
        kit.hub->CallTowersSpawned();
    }
    void DrawRoad() {
        // Runs the whole strip at x 4.5, from z 0.3 to 15.8 in 32 carves, and unlike the dice
        // these use up budget points.
        for (float z = 0.3f; z < 16.0f; z += 0.5f) kit.Carve({4.5f, 0.0f, z});
    }
    bool Restoring() const { return kit.restorer->IsRestoring(); }

    TerrainKit kit;
    EventCounter restored{kit.hub->FailedPathRestored};
};

TEST_F(TerrainRestorerTest, AFailedRoadRisesBackToTheTowerSpotsAndDrawingResumes) {
    // Three snapshots tell the possible end states apart; FirstDifference gives -1 when the
    // terrain equals the snapshot.
    const auto untouched = kit.Snapshot();
    LandDice();
    const auto towerSpots = kit.Snapshot();
    DrawRoad();
    const auto road = kit.Snapshot();

    kit.hub->CallPathDrawingFailed();
    EXPECT_TRUE(Restoring());
    EXPECT_EQ(kit.budget->CurrentPoints(), 100.0f);  // refilled at once
    EXPECT_TRUE(kit.restoreParent->ActiveSelf());
    EXPECT_FLOAT_EQ(kit.restoreParent->GetTransform().LocalPosition().y, -0.7f);

    // Ten frames of 0.02 s cover 0.2 s of a rise that takes 0.5 s, so the height must lie strictly
    // between start and end.
    kit.Frame(10);  // mid-rise: the copy climbs, the real blocks keep the road
    const float height = kit.restoreParent->GetTransform().LocalPosition().y;
    EXPECT_GT(height, -0.7f);
    EXPECT_LT(height, 0.0f);
    EXPECT_EQ(kit.FirstDifference(road), -1);
    EXPECT_EQ(kit.hub->Stage(), LevelStages::RestoringFailedPath);

    ASSERT_TRUE(kit.FrameUntil([&] { return !Restoring(); }));
    EXPECT_EQ(kit.FirstDifference(towerSpots), -1);
    // Guards against a restore that goes too far: the tower spots must survive, so the terrain
    // still differs from the untouched one.
    EXPECT_NE(kit.FirstDifference(untouched), -1);
    EXPECT_FALSE(kit.restoreParent->ActiveSelf());
    EXPECT_EQ(kit.restoreParent->GetTransform().LocalPosition(), Vector3{});
    EXPECT_EQ(restored.count, 1);
    EXPECT_EQ(kit.hub->Stage(), LevelStages::DrawingPath);
    EXPECT_EQ(kit.fill->_fillAmount, 1.0f);
    EXPECT_EQ(kit.label->GetText(), "100");
}

TEST_F(TerrainRestorerTest, ARerollRaisesTheUntouchedTerrainAndKeepsTheBudget) {
    const auto untouched = kit.Snapshot();
    LandDice();
    // Two units cost 10 points, so a reroll that refilled the budget would show 100 below instead
    // of 90.
    kit.budget->SubtractClippingPoints(2.0f);
    kit.hub->CallTowersReroll();
    ASSERT_TRUE(kit.FrameUntil([&] { return !Restoring(); }));
    EXPECT_EQ(kit.FirstDifference(untouched), -1);
    EXPECT_EQ(kit.budget->CurrentPoints(), 90.0f);
    EXPECT_EQ(restored.count, 0);
    EXPECT_EQ(kit.hub->Stage(), LevelStages::TowersRolling);

    // The next landing is what a later failed road returns to.
    kit.Carve({7.5f, 0.0f, 2.5f}, false);
    // Landing again must replace the stored tower spots; with the first landing's snapshot the
    // last comparison would find a difference.
    kit.hub->CallTowersSpawned();
    const auto secondSpots = kit.Snapshot();
    DrawRoad();
    kit.hub->CallPathDrawingFailed();
    ASSERT_TRUE(kit.FrameUntil([&] { return !Restoring(); }));
    EXPECT_EQ(kit.FirstDifference(secondSpots), -1);
}

TEST_F(TerrainRestorerTest, RedrawRefillsAtOnceWhileTheBarFollowsTheCurveAndEndsFull) {
    LandDice();
    DrawRoad();
    ASSERT_LT(kit.budget->CurrentPoints(), 100.0f);
    kit.hub->CallManuallyTerrainRestore();
    EXPECT_EQ(kit.budget->CurrentPoints(), 100.0f);
    EXPECT_TRUE(kit.budget->HavePoints());
    std::vector<float> fills;
    // The predicate records the bar before it tests for the end, so the final entry may already be
    // the finished value and the loop below leaves it out.
    ASSERT_TRUE(kit.FrameUntil([&] {
        fills.push_back(kit.fill->_fillAmount);
        return !Restoring();
    }));
    // A linear curve over 0.5 s in frames of 0.02 s: rising fills, then exactly full.
    ASSERT_GE(fills.size(), 25u);
    for (size_t i = 2; i + 1 < fills.size(); ++i) EXPECT_GT(fills[i], fills[i - 1]) << i;
    EXPECT_NEAR(fills[fills.size() / 2], 0.5f, 0.1f);
    EXPECT_EQ(kit.fill->_fillAmount, 1.0f);
    EXPECT_EQ(restored.count, 0);  // the stage was DrawingPath all along
    EXPECT_EQ(kit.hub->Stage(), LevelStages::DrawingPath);
}

TEST_F(TerrainRestorerTest, AZeroDurationRestoresOnTheFirstFrameOfTheRise) {
    // With no duration one frame has to do everything: put the blocks back, fill the bar and move
    // the stage on.
    kit.restorer->_restorationDuration = 0.0f;
    LandDice();
    const auto towerSpots = kit.Snapshot();
    DrawRoad();
    kit.hub->CallPathDrawingFailed();
    kit.Frame();
    EXPECT_FALSE(Restoring());
    EXPECT_EQ(kit.FirstDifference(towerSpots), -1);
    EXPECT_EQ(kit.fill->_fillAmount, 1.0f);
    EXPECT_EQ(kit.hub->Stage(), LevelStages::DrawingPath);
}

TEST_F(TerrainRestorerTest, TheRestorationCopyHasOneBlockPerTerrainBlockUnderItsParent) {
    ASSERT_EQ(kit.restorer->RestoreBlocks().size(), 144u);
    // The copies hang directly on one parent, so moving or hiding that parent moves or hides them
    // all together.
    for (const auto& block : kit.restorer->RestoreBlocks()) {
        ASSERT_TRUE(block);
        EXPECT_EQ(block->GetTransform().Parent(), &kit.restoreParent->GetTransform());
    }
    EXPECT_FALSE(kit.restoreParent->ActiveSelf());
}

}  // namespace
}  // namespace rollway::terraintest
