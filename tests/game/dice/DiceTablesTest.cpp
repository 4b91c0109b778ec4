// The numbers the dice are placed by: how many dice a level throws, and where a die lands
// around its tower spot.
#include <gtest/gtest.h>

#include <cmath>

#include "DiceKit.h"
#include "game/dice/CubesCountPreset.h"
#include "game/dice/TowerSpawnPoint.h"

namespace rollway {
namespace {

using namespace dicekit;

// The table is indexed by level, and no case returns the 7 at index 0. Levels below 1 read entry 1
// and give 2, and levels past the end read the last entry and give 5. The 0 stored for level 2
// comes out as 1, and the 12 for level 3 as 10.
TEST(CubesCountPresetTest, LevelsOutsideTheTableAndCountsOutsideOneToTenAreBrought) {
    CubesCountPreset preset;
    preset._cubesCount = {7, 2, 0, 12, 5};
    struct Case {
        int level;
        int cubes;
    };
    for (const Case& c : {Case{-3, 2}, Case{0, 2}, Case{1, 2}, Case{2, 1}, Case{3, 10}, Case{4, 5}, Case{5, 5},
                          Case{999, 5}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(preset.GetCubesCount(c.level), c.cubes);
    }
}

TEST(CubesCountPresetTest, ATableWithoutALevelIsReportedAndGivesOneDie) {
    // Entry 0 serves no level, so a table holding just {4} counts as having none: the result is 1,
    // not 4, and the log names the entry that is needed.
    for (const std::vector<int>& table : {std::vector<int>{}, std::vector<int>{4}}) {
        CubesCountPreset preset;
        preset._cubesCount = table;
        ScopedLogCapture log;
        EXPECT_EQ(preset.GetCubesCount(3), 1);
        EXPECT_TRUE(log.Contains("the count table needs an entry for level 1"));
    }
}

class LandingPointTest : public DiceWorldTest {
protected:
    TowerSpawnPoint& Spot(const Vector3& at) {
        TowerSpawnPoint& spot = CreateObject("Spot").AddComponent<TowerSpawnPoint>();
        spot.PlaceTowerPoint(at);
        return spot;
    }
};

TEST_F(LandingPointTest, ADieLandsOnTheCircleAroundItsSpotInsideTheRectangle) {
    // The first pair of offsets runs along z and the second along x, so x spans 0.9 to 8.1 and z
    // spans 1.6 to 14.4. The second and third spots below are opposite corners, where much of the
    // circle lies outside.
    const RollMargins margins({4.5f, 0, 8}, 6.4f, -6.4f, 3.6f, -3.6f);
    for (const Vector3& at : {Vector3{4.5f, 0, 8}, Vector3{0.9f, 0, 1.6f}, Vector3{8.1f, 0, 14.4f}}) {
        TowerSpawnPoint& spot = Spot(at);
        for (int i = 0; i < 40; ++i) {
            const Vector3 fall = spot.GetFallPoint({}, margins);
            EXPECT_NEAR(Vector3::Distance(fall, at), spot._cubeFallRadius, 1e-4f);
            EXPECT_TRUE(margins.ContainsStrictly(fall)) << fall.x << " " << fall.z;
        }
    }
}

TEST_F(LandingPointTest, WhenNoPointOfTheCircleIsInsideTheDieLandsTowardsTheCentre) {
    // A rectangle 2 wide and 2 deep around (0, 0, 0): no point 4 from a spot inside it lies
    // inside, nor from a spot far outside.
    const RollMargins small({0, 0, 0}, 1, -1, 1, -1);
    struct Case {
        Vector3 spot;
        Vector3 fall;
    };
    // The die goes 4 straight towards the centre, past it if need be: 0.5 - 4 = -3.5, -0.5 + 4 =
    // 3.5, 20 - 4 = 16. A spot on the centre itself has no direction to follow and takes +z,
    // giving z = 4.
    for (const Case& c : {Case{{0, 0, 0}, {0, 0, 4}}, Case{{0.5f, 0, 0}, {-3.5f, 0, 0}}, Case{{0, 0, -0.5f}, {0, 0, 3.5f}},
                          Case{{20, 0, 0}, {16, 0, 0}}}) {
        SCOPED_TRACE(c.spot.x);
        const Vector3 fall = Spot(c.spot).GetFallPoint({}, small);
        EXPECT_NEAR(fall.x, c.fall.x, 1e-5f);
        EXPECT_NEAR(fall.z, c.fall.z, 1e-5f);
    }
}

}  // namespace
}  // namespace rollway
