// The boards of the build's level scenes: each one a different board, each one leaving a
// road from every entrance, and each one's waves giving every entrance its own count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "game/dice/CubesManager.h"
#include "game/terrain/DestructibleTerrain.h"
#include "game/terrain/Obstacle.h"
#include "game/units/UnitSpawner.h"
#include "game/units/UnitsManager.h"
#include "game/units/UnitsDestination.h"
#include "platform/Physics.h"
#include "platform/SceneManager.h"
#include "support/LevelSession.h"

namespace rollway {
namespace {

// Rounds to one decimal so that tiny float differences do not make two equal boards look
// different: 4.26 becomes 43 tenths, then 4.3. Going through a whole number also turns -0.04 into
// 0 and not -0.
std::string Rounded(float v) {
    std::ostringstream out;
    out << std::lround(v * 10.0f) / 10.0f;
    return out.str();
}

std::string Ground(const Vector3& p) { return "(" + Rounded(p.x) + " " + Rounded(p.z) + ")"; }

// What a player sees of a board: its obstacles, entrances, destination and terrain.
std::string BoardLayout() {
    // Obstacles and entrances are sorted as text, so the order in which they are found does not
    // matter. One obstacle reads like (2 3)1x1, its place and then its size in x and z; one
    // without a box counts as 0x0.
    std::vector<std::string> obstacles;
    for (const Obstacle* o : FindObjectsOfType<Obstacle>()) {
        const BoxCollider* box = o->GetComponent<BoxCollider>();
        const Vector3 size = box ? box->_size : Vector3{};
        obstacles.push_back(Ground(o->GetTransform().Position()) + Rounded(size.x) + "x" + Rounded(size.z));
    }
    std::sort(obstacles.begin(), obstacles.end());
    std::vector<std::string> entrances;
    for (const UnitSpawnPoint* e : FindObjectsOfType<UnitSpawnPoint>()) entrances.push_back(Ground(e->GetTransform().Position()));
    std::sort(entrances.begin(), entrances.end());
    std::string layout = "obstacles";
    for (const std::string& o : obstacles) layout += " " + o;
    layout += "; entrances";
    for (const std::string& e : entrances) layout += " " + e;
    // A scene without a destination or terrain just lacks that part of the text, which still sets
    // it apart from a scene that has it.
    if (const UnitsDestination* d = FindObjectOfType<UnitsDestination>()) layout += "; destination " + Ground(d->GetTransform().Position());
    if (const DestructibleTerrain* t = FindObjectOfType<DestructibleTerrain>())
        layout += "; terrain " + std::to_string(t->ResolutionX()) + "x" + std::to_string(t->_resolutionZ) + " blocks of " +
                  Rounded(t->BlockSize());
    return layout;
}

class LevelBoardsTest : public testing_support::LevelSession {};

TEST_F(LevelBoardsTest, NoTwoLevelScenesLoadTheSameBoard) {
    InstallGame(1);
    const int scenes = SceneManager::SceneCount();
    // Scene 0 is the start-up scene, so the levels begin at 1 and their number is one less than
    // the scene count.
    ASSERT_GE(scenes - 1, 12);
    std::map<std::string, int> seen;
    for (int scene = 1; scene < scenes; ++scene) {
        OpenLevel(scene, 1);
        // A fatal failure inside OpenLevel only leaves that helper, so the test has to ask for it
        // before it looks at the scene.
        ASSERT_FALSE(HasFatalFailure());
        const std::string layout = BoardLayout();
        // A layout already in the map is not replaced, so the message names the first scene that
        // had it.
        const auto [it, fresh] = seen.emplace(layout, scene);
        EXPECT_TRUE(fresh) << "scenes " << it->second << " and " << scene << " load the same board: " << layout;
    }
}

TEST_F(LevelBoardsTest, TheFirstBoardsTeachOneThingAtATime) {
    struct Lesson {
        int scene;
        size_t obstacles;
        size_t entrances;
    };
    // The open board with one entrance comes first, then one obstacle is added, then the obstacle
    // goes and a second entrance comes, so each scene brings a single novelty.
    for (const Lesson lesson : {Lesson{1, 0, 1}, Lesson{2, 1, 1}, Lesson{3, 0, 2}}) {
        OpenLevel(lesson.scene, 1);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(FindObjectsOfType<Obstacle>().size(), lesson.obstacles) << "scene " << lesson.scene;
        EXPECT_EQ(FindObjectsOfType<UnitSpawnPoint>().size(), lesson.entrances) << "scene " << lesson.scene;
    }
}

TEST_F(LevelBoardsTest, EveryBoardLeavesARoadAndItsWavesCountOncePerEntrance) {
    InstallGame(1);
    const int scenes = SceneManager::SceneCount();
    std::vector<int> oneEntranceTotals;
    for (int scene = 1; scene < scenes; ++scene) {
        OpenLevel(scene, 1);
        ASSERT_FALSE(HasFatalFailure());
        CubesManager* dice = FindObjectOfType<CubesManager>();
        ASSERT_NE(dice, nullptr);
        // With no spots passed in, only the board's own obstacles can close the road.
        EXPECT_TRUE(dice->SpotsLeaveRoad({})) << "scene " << scene << ": the obstacles close every road";

        const UnitSpawner* spawner = FindObjectOfType<UnitSpawner>();
        ASSERT_NE(spawner, nullptr);
        ASSERT_TRUE(spawner->_preset);
        const size_t entrances = spawner->SpawnPoints().size();
        std::vector<int> totals;
        for (int level = 1; level <= 40; ++level) {
            const UnitsSpawnSettings* row = spawner->_preset->SettingsFor(level);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->SpawnersUnitsCount.size(), entrances) << "scene " << scene << ", level " << level;
            totals.push_back(std::accumulate(row->SpawnersUnitsCount.begin(), row->SpawnersUnitsCount.end(), 0));
        }
        // A second entrance splits the wave; it does not add one.
        if (entrances == 1 && oneEntranceTotals.empty()) oneEntranceTotals = totals;
        // Totals are compared level by level with those of the first one-entrance scene: a wave of
        // 10 may be split into 6 and 4, but not become 10 and 10. Scenes ahead of that one would
        // go uncompared; scene 1 has a single entrance, so there are none.
        if (!oneEntranceTotals.empty()) EXPECT_EQ(totals, oneEntranceTotals) << "scene " << scene;
    }
}

}  // namespace
}  // namespace rollway
