// The drawing budget: what carving costs, when drawing starts and ends, and the bar.
#include <gtest/gtest.h>

#include "TerrainKit.h"

namespace rollway::terraintest {
namespace {

class ClipCostHandlerTest : public ::testing::Test {
protected:
    // The kit comes first because the two counters are built from its hub's events; members are
    // built in this order and destroyed in reverse.
    TerrainKit kit;
    EventCounter begins{kit.hub->BeginDrawPath};
    EventCounter finishes{kit.hub->FinishDrawPath};
};

TEST_F(ClipCostHandlerTest, ACarveCostsFivePointsPerUnitAndTheBarShowsWholePoints) {
    kit.hub->CallTowersSpawned();
    // 0.3 units cost 1.5 points, so 98.5 are left. The value and the label show 98, while the bar
    // is filled from the exact points: 98.5 / 100 = 0.985.
    kit.budget->SubtractClippingPoints(0.3f);
    EXPECT_EQ(kit.budget->CurrentPoints(), 98.5f);
    EXPECT_EQ(kit.budget->Value(), 98);
    EXPECT_EQ(kit.label->GetText(), "98");
    EXPECT_EQ(kit.fill->_fillAmount, 0.985f);
    // The first paying carve starts the drawing stage, later ones do not again.
    EXPECT_EQ(begins.count, 1);
    EXPECT_EQ(kit.hub->Stage(), LevelStages::DrawingPath);
    kit.budget->SubtractClippingPoints(0.3f);
    EXPECT_EQ(begins.count, 1);
    EXPECT_TRUE(kit.budget->HavePoints());
}

TEST_F(ClipCostHandlerTest, CarvesThatRemoveNothingOrAddGroundCostNothing) {
    // Charging by the usual formula would turn -0.1 into a gift of half a point, so the points and
    // the bar must stay full for zero and below.
    for (float volume : {0.0f, -0.1f, -1e-6f}) {
        kit.budget->SubtractClippingPoints(volume);
        EXPECT_EQ(kit.budget->CurrentPoints(), 100.0f) << volume;
        EXPECT_EQ(kit.fill->_fillAmount, 1.0f) << volume;
    }
    EXPECT_EQ(begins.count, 0);
    EXPECT_FALSE(kit.budget->AlreadyDrew());
}

TEST_F(ClipCostHandlerTest, ACarveCostingMoreThanIsLeftEndsDrawingOnceAtExactlyZero) {
    // 19.9 units cost 99.5 points, which leaves 0.5 and drawing still open.
    kit.budget->SubtractClippingPoints(19.9f);
    EXPECT_EQ(finishes.count, 0);
    kit.budget->SubtractClippingPoints(0.3f);  // 0.5 left, costs 1.5
    EXPECT_EQ(kit.budget->CurrentPoints(), 0.0f);
    EXPECT_FALSE(kit.budget->HavePoints());
    EXPECT_EQ(kit.label->GetText(), "0");
    EXPECT_EQ(kit.fill->_fillAmount, 0.0f);
    EXPECT_EQ(finishes.count, 1);
    EXPECT_EQ(kit.hub->Stage(), LevelStages::Defense);
    // With no points left, a further carve neither goes below zero nor reports the finish again.
    kit.budget->SubtractClippingPoints(0.3f);
    EXPECT_EQ(finishes.count, 1);
    EXPECT_EQ(kit.budget->CurrentPoints(), 0.0f);
}

TEST_F(ClipCostHandlerTest, ARefillLetsTheNextPayingCarveStartDrawingAgain) {
    // 25 units would cost 125 points, so this one carve both begins drawing and uses up the
    // budget; the count of 2 below includes that first beginning.
    kit.budget->SubtractClippingPoints(25.0f);
    ASSERT_FALSE(kit.budget->HavePoints());
    kit.budget->RestorePoints();
    EXPECT_TRUE(kit.budget->HavePoints());
    EXPECT_EQ(kit.budget->CurrentPoints(), 100.0f);
    EXPECT_EQ(kit.fill->_fillAmount, 0.0f);  // the refill leaves the bar to the restoration
    kit.budget->SubtractClippingPoints(0.3f);
    EXPECT_EQ(begins.count, 2);
}

TEST_F(ClipCostHandlerTest, ANewBudgetIsFullAndShownFullAndTheBarFollowsTheStageOnce) {
    kit.budget->InitValue(120);
    kit.budget->InitValue(150);  // a second purchase must not subscribe the bar again
    EXPECT_EQ(kit.budget->Value(), 150);
    EXPECT_EQ(kit.label->GetText(), "150");
    EXPECT_EQ(kit.fill->_fillAmount, 1.0f);
    EXPECT_EQ(kit.hub->BeginDrawPath.SubscriberCount(), 2u);  // the bar and this test
    // Only the display moves: half of 150 is shown as 75 while the budget itself keeps its 150
    // points.
    kit.budget->SetBarValue(0.5f);
    EXPECT_EQ(kit.label->GetText(), "75");
    EXPECT_EQ(kit.budget->Value(), 150);
}

TEST_F(ClipCostHandlerTest, AnEmptyBudgetShowsAnEmptyBarInsteadOfNaN) {
    kit.budget->InitValue(0);
    // With a budget of zero, points / budget would be 0 / 0, so the bar's share has to come out as
    // 0 some other way.
    kit.budget->SubtractClippingPoints(0.1f);
    EXPECT_EQ(kit.fill->_fillAmount, 0.0f);
    EXPECT_EQ(kit.label->GetText(), "0");
    EXPECT_EQ(finishes.count, 1);
}

}  // namespace
}  // namespace rollway::terraintest
