// Tower spots on every board of the build: however the dice scatter them, the pedestals
// and the board's obstacles leave each entrance a road to the destination.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/dice/CubesManager.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "support/LevelSession.h"

namespace rollway {
namespace {

class TowerSpotsRoadTest : public testing_support::LevelSession {
protected:
    CubesManager* OpenBoard(int sceneIndex) {
        OpenLevel(sceneIndex, 1);
        // A fatal failure inside OpenLevel only ends OpenLevel, so it has to be asked for here
        // before the scene is searched. The null result lets the caller's ASSERT_NE end the test.
        if (HasFatalFailure()) return nullptr;
        CubesManager* dice = FindObjectOfType<CubesManager>();
        EXPECT_NE(dice, nullptr) << "scene " << sceneIndex << " has no dice";
        return dice;
    }
};

TEST_F(TowerSpotsRoadTest, EveryScatterOnEveryBoardLeavesARoad) {
    InstallGame(1);
    const int scenes = SceneManager::SceneCount();
    for (int scene = 1; scene < scenes; ++scene) {
        CubesManager* dice = OpenBoard(scene);
        ASSERT_NE(dice, nullptr);
        ASSERT_TRUE(dice->_cubesCountPreset);
        for (int level : {1, 10, 30}) {
            const size_t count = static_cast<size_t>(std::max(1, dice->_cubesCountPreset->GetCubesCount(level)));
            for (uint32_t seed = 1; seed <= 50; ++seed) {
                // Seeding right before each scatter ties it to its seed, so the scene, level and
                // seed in the message are enough to repeat a failing case by itself.
                Random::Seed(seed);
                dice->PlaceSpots(count);
                ASSERT_EQ(dice->SpotPoints().size(), count);
                EXPECT_TRUE(dice->SpotsLeaveRoad(dice->SpotPoints()))
                    << "scene " << scene << ", level " << level << ", seed " << seed;
            }
        }
    }
}

TEST_F(TowerSpotsRoadTest, EveryBoardsDefaultSpotsServeTheMostDiceAndLeaveARoad) {
    InstallGame(1);
    const int scenes = SceneManager::SceneCount();
    for (int scene = 1; scene < scenes; ++scene) {
        CubesManager* dice = OpenBoard(scene);
        ASSERT_NE(dice, nullptr);
        int most = 0;
        // The fallback takes its spots from the front of the default list, one for each die, so
        // the list must be as long as the largest count found over levels 1 to 100.
        for (int level = 1; level <= 100; ++level) most = std::max(most, dice->_cubesCountPreset->GetCubesCount(level));
        EXPECT_GE(dice->_defaultSpots.size(), static_cast<size_t>(most)) << "scene " << scene;
        EXPECT_TRUE(dice->SpotsLeaveRoad(dice->_defaultSpots)) << "scene " << scene;
    }
}

TEST_F(TowerSpotsRoadTest, ScattersThatAlwaysCloseTheRoadGiveWayToTheDefaultSpots) {
    CubesManager* dice = OpenBoard(2);
    ASSERT_NE(dice, nullptr);
    // Pedestals this wide close every road wherever they fall.
    const float keepOut = dice->_spotKeepOutRadius;
    dice->_spotKeepOutRadius = 20.0f;
    dice->PlaceSpots(3);
    EXPECT_TRUE(dice->UsedDefaultSpots());
    ASSERT_EQ(dice->SpotPoints().size(), 3u);
    // The fallback keeps the list's order: three dice get default spots 0, 1 and 2.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(dice->SpotPoints()[i], dice->_defaultSpots[i]) << i;

    // With the usual radius back, an ordinary scatter must succeed and clear the flag.
    // UsedDefaultSpots therefore tells about the latest PlaceSpots call and does not stay set
    // after one fallback.
    dice->_spotKeepOutRadius = keepOut;
    Random::Seed(3);
    dice->PlaceSpots(3);
    EXPECT_FALSE(dice->UsedDefaultSpots());
}

}  // namespace
}  // namespace rollway
