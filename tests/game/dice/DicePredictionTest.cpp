// The dice of the level scenes as their data builds them: scattered spots, every throw
// predicted with a throw-away copy and locked kinds exchanged before the dice fly, towers
// built as the dice come to rest, and the stage moved on by the last one.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "game/core/GameStatesManager.h"
#include "game/dice/CubesManager.h"
#include "game/dice/TowersSpawner.h"
#include "game/terrain/DestructibleTerrain.h"
#include "platform/Log.h"
#include "support/LevelSession.h"

namespace rollway {
namespace {

// Opens whole level scenes and follows them through the manager, the stage hub and the run report.
// Tests either use the dice of the scene or switch them off and place a tuned set with PlaceDice.
class DicePredictionTest : public testing_support::LevelSession {
protected:
    app::Json& Report(const std::string& key) {
        app::Json* level = app::RunReportData::Instance().CurrentLevel();
        EXPECT_NE(level, nullptr);
        return app::RunReportData::Member(*level, key);
    }
    // The level's dice template placed anew (the scene's own dice switched off), tuned
    // before its manager starts.
    CubesManager& PlaceDice(const std::function<void(CubesManager&)>& tune) {
        std::string error;
        SceneObject* tmpl = loader.LoadTemplate("templates/level_dice.template.json", error);
        EXPECT_NE(tmpl, nullptr) << error;
        CubesManager& manager = *Instantiate(*tmpl).GetComponent<CubesManager>();
        // The terrain and the spawner belong to the open scene, so they are looked up here. They
        // are set before tune runs, which may therefore still replace them.
        manager._terrain = FindObjectOfType<DestructibleTerrain>();
        manager._towersSpawner = FindObjectOfType<TowersSpawner>();
        tune(manager);
        // The manager starts in this frame and creates its dice and spots, so callers can count
        // them as soon as this returns. Tuning after it would come too late for the count.
        Frame();
        return manager;
    }
    // Returns at once if the stage is already TowersSpawned, so a caller has to move the stage on
    // first, as a reroll does. The default limit is about 1800 frames.
    bool WaitForTowers(float maxSeconds = 30.0f) {
        GameStatesManager* hub = GameStatesManager::Instance.Get();
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame) && hub->Stage() != LevelStages::TowersSpawned; ++i)
            Frame();
        return hub->Stage() == LevelStages::TowersSpawned;
    }
};

// The first level's two dice thrown, then thrown again and again through rerolls: each
// real die must end with the kind its prediction (after any exchange) promised face-up.
TEST_F(DicePredictionTest, RealDiceLandOnThePredictedKind) {
    OpenLevel(1, 2024);
    if (HasFatalFailure()) return;
    CubesManager* manager = FindObjectOfType<CubesManager>();
    GameStatesManager* hub = GameStatesManager::Instance.Get();
    ASSERT_TRUE(manager && hub);
    ASSERT_EQ(manager->LevelNumber(), 1);
    const auto& throwers = manager->CubeThrowers();
    ASSERT_EQ(throwers.size(), 2u);
    const TowerData* anyKind = throwers[0]->_rigidbody->GetComponent<CubeFacetsHandler>()->_facets[0]->SelectedTower();
    ASSERT_NE(anyKind, nullptr);

    // One record per reported die. The expectations use predicted, rolled and onSpot; samePose and
    // lockedKind feed the printed summary.
    struct Throw {
        int predicted;
        int rolled;
        bool samePose;
        bool onSpot;
        bool lockedKind;
    };
    std::vector<Throw> throws;
    std::vector<long long> arrivals;
    // Declared after the vectors its callbacks write to, so the connections are destroyed first.
    std::vector<ScopedConnection> watch;
    for (size_t i = 0; i < throwers.size(); ++i) {
        CubeThrower* thrower = throwers[i].Get();
        TowerSpawnPoint* spot = manager->TowersSpawnPoints()[i].Get();
        // thrower and spot are captured by value because they are locals of the loop body. The die
        // at index i is paired with the spot at index i.
        watch.emplace_back(thrower->ResultRolled.Subscribe([&, thrower, spot](Vector3 at, const TowerData* kind, int index) {
            const Transform& body = thrower->_rigidbody->GetTransform();
            // The prediction and the pose are read inside the callback, because the next reroll
            // replaces the one and moves the other.
            throws.push_back({thrower->PredictedTowerIndex(), index,
                              body.Position() == thrower->PredictedRestPosition() &&
                                  body.Rotation() == thrower->PredictedRestRotation(),
                              at.x == spot->CenterPoint().x && at.z == spot->CenterPoint().z,
                              kind && kind->IsLockedAt(manager->LevelNumber())});
            arrivals.push_back(index);
        }));
    }

    // Opened before the first tap, so that the lines it collects cover the same throws as the
    // exchange count in the report.
    ScopedLogCapture log;
    constexpr int kRolls = 100;
    ASSERT_TRUE(TapAndWaitForTowers());
    // Starts at 1 because the tap was the first roll: 1 tap and 99 rerolls of two dice make 200
    // throws.
    for (int roll = 1; roll < kRolls; ++roll) {
        hub->CallTowersReroll();
        ASSERT_TRUE(WaitForTowers()) << "roll " << roll;
    }
    ASSERT_EQ(throws.size(), 2u * kRolls);

    int matches = 0, exact = 0, lockedBuilt = 0, onSpot = 0;
    for (const Throw& t : throws) {
        matches += t.predicted == t.rolled;
        exact += t.samePose;
        lockedBuilt += t.lockedKind;
        onSpot += t.onSpot;
    }
    std::printf("[ dice     ] %zu throws at level 1: %d (%.1f %%) face-up as predicted, %d at the predicted pose "
                "bit for bit, %d locked kinds built\n",
                throws.size(), matches, 100.0 * matches / static_cast<double>(throws.size()), exact, lockedBuilt);
    // Whole numbers keep rounding out of the 95 percent limit: with 200 throws, 190 matches give
    // 19000 against 19000 and pass, 189 fail. The spot check below allows no miss at all.
    EXPECT_GE(matches * 100, 95 * static_cast<int>(throws.size()));
    EXPECT_EQ(onSpot, static_cast<int>(throws.size())) << "every result is reported at its spot's centre";

    // The report follows every result in arrival order, and counts the exchanges the log shows.
    EXPECT_EQ(Report("dice.count"), 2);
    // The list keeps growing across rerolls, so it is compared with all results since the level
    // opened and not just the last pair.
    EXPECT_EQ(Report("dice.rolled"), app::Json(arrivals));
    // Also checks the outcome of an exchange: the new kind has to be one of the two accepted
    // names, and the thrower one of the two in this level.
    const std::regex exchange(
        "Facet <color=red>(\\w+)</color> at <color=yellow>Cube Thrower [12]</color> is locked\\. "
        "Facet swaped to <color=green>(Catapult|Mortar)</color>");
    int exchangeLines = 0;
    for (const std::string& line : log.Lines()) {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test that skips unrelated log lines.
        if (line.rfind("Facet <color=red>", 0) != 0) continue;
        ++exchangeLines;
        EXPECT_TRUE(std::regex_match(line, exchange)) << line;
    }
    // Guards the checks above, which would pass without testing anything if no exchange had been
    // logged.
    EXPECT_GT(exchangeLines, 0) << "four of the six kinds are locked at level 1";
    std::printf("[ dice     ] %d locked facets exchanged before their throws\n", exchangeLines);
    EXPECT_EQ(Report("dice.exchanges"), exchangeLines);
}

// A prediction steps a whole throw by hand: the dice are predicted one a frame from the
// frame after the tap (or the reroll), and all fly together in the frame of the last one.
TEST_F(DicePredictionTest, OneDieIsPredictedAFrameAndAllFlyAfterTheLast) {
    OpenLevel(1, 5);
    if (HasFatalFailure()) return;
    CubesManager* manager = FindObjectOfType<CubesManager>();
    GameStatesManager* hub = GameStatesManager::Instance.Get();
    ASSERT_TRUE(manager && hub);
    const auto& throwers = manager->CubeThrowers();
    ASSERT_EQ(throwers.size(), 2u);
    // A die counts as predicted once its index is no longer negative.
    const auto predicted = [&] {
        int n = 0;
        for (const Ref<CubeThrower>& t : throwers) n += t->PredictedTowerIndex() >= 0;
        return n;
    };
    // A waiting die is kinematic and a thrown one is not, so this counts the dice handed over to
    // physics.
    const auto flying = [&] {
        int n = 0;
        for (const Ref<CubeThrower>& t : throwers) n += !t->_rigidbody->IsKinematic();
        return n;
    };
    for (int roll = 0; roll < 2; ++roll) {
        // Calls the hub directly so that no frame passes between the request and the first checks.
        // With two dice, the first frame then predicts one and releases none, and the second
        // predicts the other and releases both.
        if (roll == 0) hub->CallTowersRollingStarted();
        else hub->CallTowersReroll();
        EXPECT_TRUE(manager->IsPreparingThrow());
        // Checked only in the first pass, since after a reroll the indices of the earlier throw
        // may still be set and would be counted too.
        if (roll == 0) EXPECT_EQ(predicted(), 0);
        EXPECT_EQ(flying(), 0);
        Frame();
        if (roll == 0) EXPECT_EQ(predicted(), 1);
        EXPECT_EQ(flying(), 0) << "roll " << roll;
        Frame();
        EXPECT_EQ(predicted(), 2);
        EXPECT_EQ(flying(), 2) << "roll " << roll;
        EXPECT_FALSE(manager->IsPreparingThrow());
        // Lets the towers stand before the next pass, so that the reroll begins from a finished
        // roll.
        ASSERT_TRUE(WaitForTowers()) << "roll " << roll;
    }
}

TEST_F(DicePredictionTest, EachDiesTowerStandsAtOnceAndOnlyTheLastMovesTheStage) {
    OpenLevel(1, 5);
    if (HasFatalFailure()) return;
    CubesManager* manager = FindObjectOfType<CubesManager>();
    TowersSpawner* spawner = FindObjectOfType<TowersSpawner>();
    GameStatesManager* hub = GameStatesManager::Instance.Get();
    ASSERT_TRUE(manager && spawner && hub);
    // The report entries have to be in place before anything is thrown, with an empty list and a
    // zero instead of missing values.
    EXPECT_EQ(Report("dice.count"), 2);
    EXPECT_EQ(Report("dice.rolled"), app::Json::array());
    EXPECT_EQ(Report("dice.exchanges"), 0);

    // What an observer sees at the moment a die reports: the towers standing by then and the
    // stage.
    struct Arrival {
        size_t towers;
        LevelStages stage;
    };
    std::vector<Arrival> arrivals;
    std::vector<ScopedConnection> watch;
    for (const Ref<CubeThrower>& t : manager->CubeThrowers())  // after the manager's own subscription
        watch.emplace_back(t->ResultRolled.Subscribe([&](Vector3, const TowerData*, int) {
            arrivals.push_back({spawner->Towers().size(), hub->Stage()});
        }));
    int spawnedEvents = 0;
    ScopedConnection spawned = hub->TowersSpawned.Subscribe([&] { ++spawnedEvents; });
    ASSERT_TRUE(TapAndWaitForTowers());
    ASSERT_EQ(arrivals.size(), 2u);
    // The first die finds its own tower built while the stage is still rolling; the second finds
    // both towers and the stage already moved on. Both hold only because the manager's handler has
    // run before this one.
    EXPECT_EQ(arrivals[0].towers, 1u);
    EXPECT_EQ(arrivals[0].stage, LevelStages::TowersRolling);
    EXPECT_EQ(arrivals[1].towers, 2u);
    EXPECT_EQ(arrivals[1].stage, LevelStages::TowersSpawned);
    // Ten more seconds, about 600 frames, to show that the event is not raised again while the
    // towers just stand.
    Frame(static_cast<int>(10.0f / kFrame));
    EXPECT_EQ(spawnedEvents, 1);

    // A reroll clears the towers and throws every die again.
    hub->CallTowersReroll();
    // Checked without running a frame: the towers and the count of rolled dice are cleared within
    // the reroll call itself.
    EXPECT_TRUE(spawner->Towers().empty());
    EXPECT_EQ(manager->RolledCubesCount(), 0);
    ASSERT_TRUE(WaitForTowers());
    EXPECT_EQ(spawner->Towers().size(), 2u);
    EXPECT_EQ(spawnedEvents, 2);
    // Two results from the first throw and two from the reroll, as the report is not emptied in
    // between.
    EXPECT_EQ(Report("dice.rolled").size(), 4u);
}

// usePreset chooses whether the level's table or spawnCount decides the number; dice is the number
// expected.
struct CountCase {
    const char* name;
    bool usePreset;
    int spawnCount;
    int level;
    size_t dice;
};

class CubeCountTest : public DicePredictionTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CubeCountTest, TheCubeCountComesFromTheTableOrTheFieldAndIsAtLeastOne) {
    const CountCase& c = GetParam();
    // The scene's own dice stay off, so the report's count can come only from the manager placed
    // below.
    OpenLevel(1, 3, Dice::Off);
    if (HasFatalFailure()) return;
    CubesManager& manager = PlaceDice([&](CubesManager& m) {
        m._usePresetCount = c.usePreset;
        m._cubesSpawnCount = c.spawnCount;
        m._testLevelNumber = c.level;
    });
    EXPECT_EQ(manager.CubeThrowers().size(), c.dice);
    EXPECT_EQ(manager.TowersSpawnPoints().size(), c.dice);
    EXPECT_EQ(Report("dice.count"), static_cast<int>(c.dice));
}

// With the table in use the 3 in the field is ignored: level 1 gives 2 dice and level 40, past the
// end, gives 6. Without it the field counts as it is, so 15 stays 15, while 0 and -4 are raised to
// 1.
INSTANTIATE_TEST_SUITE_P(Counts, CubeCountTest,
                         ::testing::Values(CountCase{"TableLevel1", true, 3, 1, 2}, CountCase{"TablePastItsEnd", true, 3, 40, 6},
                                           CountCase{"FieldUnclamped", false, 15, 1, 15},
                                           CountCase{"FieldZero", false, 0, 1, 1}, CountCase{"FieldNegative", false, -4, 1, 1}),
                         [](const ::testing::TestParamInfo<CountCase>& p) { return std::string(p.param.name); });

// A rectangle far too small for four spots 3.5 apart, and for the landing circles around
// them: the spots still all get a place, and every die still lands and reports.
TEST_F(DicePredictionTest, SpotsThatCannotKeepTheirDistanceAreStillPlaced) {
    OpenLevel(1, 8, Dice::Off);
    if (HasFatalFailure()) return;
    CubesManager& manager = PlaceDice([](CubesManager& m) {
        m._usePresetCount = false;
        m._cubesSpawnCount = 4;
        // Large margins on all four sides leave the small rectangle in the middle that this test
        // needs.
        m._topMargin = m._botMargin = m._rightMargin = m._leftMargin = 0.95f;
    });
    ASSERT_TRUE(TapAndWaitForTowers());
    const RollMargins margins = manager.GetRollMargins();
    const auto& spots = manager.TowersSpawnPoints();
    float closest = 1e9f;
    for (size_t i = 0; i < spots.size(); ++i) {
        const Vector3 p = spots[i]->CenterPoint();
        // The edges count as inside. A spot may come too close to another, but it may not leave
        // the rectangle to gain distance.
        EXPECT_TRUE(p.x >= margins.LeftBotCorner().x && p.x <= margins.RightTopCorner().x && p.z >= margins.LeftBotCorner().z &&
                    p.z <= margins.RightTopCorner().z);
        // Taking only j below i visits each pair once, six distances for four spots.
        for (size_t j = 0; j < i; ++j) closest = std::min(closest, Vector3::Distance(p, spots[j]->CenterPoint()));
    }
    // Proves that the case really arose: had the spots kept their distance, the rectangle would
    // not have been too small and the test would show nothing.
    EXPECT_LT(closest, manager._exclusiveRollRange);
    EXPECT_EQ(Report("dice.rolled").size(), 4u);
}

class LevelDiceTest : public DicePredictionTest, public ::testing::WithParamInterface<int> {};

// Compares the towers and the reported results with the number of dice the scene itself made, so
// it holds for each level without naming a count.
TEST_P(LevelDiceTest, TheLevelThrowsItsDiceAndBuildsTheirTowers) {
    OpenLevel(GetParam(), 11);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(TapAndWaitForTowers());
    EXPECT_EQ(FindObjectOfType<TowersSpawner>()->Towers().size(), FindObjectOfType<CubesManager>()->CubeThrowers().size());
    EXPECT_EQ(Report("dice.rolled").size(), FindObjectOfType<CubesManager>()->CubeThrowers().size());
}

INSTANTIATE_TEST_SUITE_P(Scenes, LevelDiceTest, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace rollway
