/*
 * Checks which scene a level number leads to and how the manager loads levels and stores progress.
 * Level choice is a static function tested directly, while the manager runs in a world whose scene
 * loader just records the requested indices in loads. The temporary data folder goes with the
 * saved preferences, and the switch _loadSpecificLevel picks the mode: 0 for normal play, a
 * positive level for a test launch, -1 for a reset.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/core/LevelManager.h"
#include "game/core/SubtractiveRandom.h"
#include "platform/Prefs.h"
#include "support/TempDataFolder.h"

using namespace rollway;

namespace {

// Pins the generator's output for a given seed, so a change to its arithmetic shows up here.
TEST(SubtractiveRandomTest, SeedOneGivesTheKnownFirstValue) {
    SubtractiveRandom r(1);
    EXPECT_EQ(r.Sample(), 534011718);
}

TEST(SelectLevelTest, TenScenesThreeFixed) {
    // With ten scenes, indices 1 to 9 are levels and are played in order first. From level 10 on
    // the choice comes from scenes 4 to 9, leaving out the three fixed ones.
    for (int level = 1; level <= 9; ++level) EXPECT_EQ(LevelManager::SelectLevel(level, 10, 3), level);
    const int expected[][2] = {{10, 5}, {11, 8}, {12, 5}, {13, 8}, {14, 6}, {15, 9}, {16, 6}};
    for (const auto& e : expected) EXPECT_EQ(LevelManager::SelectLevel(e[0], 10, 3), e[1]) << "level " << e[0];
    for (int level = 10; level < 400; ++level) {
        int s = LevelManager::SelectLevel(level, 10, 3);
        EXPECT_GE(s, 4);
        EXPECT_LE(s, 9);
        // Asking again must give the same scene, so the choice may depend on the arguments alone.
        EXPECT_EQ(s, LevelManager::SelectLevel(level, 10, 3));
    }
    // A designer's range is clamped to what the build allows.
    EXPECT_EQ(LevelManager::SelectLevel(12, 4, 50), 3);
    // With four scenes the indices run from 1 to 3; a negative fixed count must not let scene 0
    // in.
    EXPECT_GE(LevelManager::SelectLevel(12, 4, -7), 1);
}

class LevelManagerTest : public ::testing::Test {
protected:
    testing_support::TempDataFolder folder;
    World world;
    std::vector<int> loads;
    void SetUp() override {
        world.SetBuild(10, [this](World&, int index, Scene&) {
            loads.push_back(index);
            return true;
        });
    }
    LevelManager& Make(int loadSpecificLevel) {
        SceneObject& o = CreateObject("levels");
        DontDestroyOnLoad(o);  // as in the start-up scene: it survives the loads it asks for
        // Kept inactive until the switch is set, so the component doesn't wake up with the default
        // value.
        o.SetActive(false);
        LevelManager& m = o.AddComponent<LevelManager>();
        m._loadSpecificLevel = loadSpecificLevel;
        o.SetActive(true);
        world.Frame(0.01f);  // Start loads the level at the end of the frame
        return m;
    }
};

TEST_F(LevelManagerTest, FirstRunPlaysLevelOneAndVictoryAdvancesTheSavedNumber) {
    LevelManager& m = Make(0);
    EXPECT_EQ(loads, (std::vector<int>{1}));
    EXPECT_EQ(m.CurrentLevel(), 1);
    m.SaveProgress();
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 2);
}

TEST_F(LevelManagerTest, TestLaunchCountsInMemoryOnly) {
    LevelManager& m = Make(5);
    EXPECT_EQ(loads, (std::vector<int>{5}));
    m.SaveProgress();
    EXPECT_EQ(m.CurrentLevel(), 6);
    EXPECT_FALSE(Prefs::HasKey("CurrentLevel"));
}

TEST_F(LevelManagerTest, ResetSwitchWritesOneBeforeEveryLoad) {
    Prefs::SetInt("CurrentLevel", 8);
    LevelManager& m = Make(-1);
    EXPECT_EQ(loads, (std::vector<int>{1}));
    m.SaveProgress();
    // SaveProgress has moved the number on, and this load must put it back to 1.
    m.LoadLevel();
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 1);
}

TEST_F(LevelManagerTest, StoredNumberBelowOneLoadsTheFirstLevelOnce) {
    for (int stored : {0, -5}) {
        // The manager of the previous pass survives in the same world, so the list is cleared to
        // count just the new one's load.
        loads.clear();
        Prefs::SetInt("CurrentLevel", stored);
        LevelManager& m = Make(0);
        EXPECT_EQ(m.CurrentLevel(), 1);
        EXPECT_EQ(loads, (std::vector<int>{1})) << "stored " << stored;
    }
}

}  // namespace
