// The bot on the game's own levels, headless: the road it plans on the real level data,
// and whole levels it plays through the finger alone (win, a road that fails its check,
// a defeat and its retry).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/services/RunReportData.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/HintTargets.h"
#include "game/autoplay/RoadPlanner.h"
#include "game/autoplay/RoadSurvey.h"
#include "game/core/GameStatesManager.h"
#include "game/dice/TowerPedestal.h"
#include "game/dice/TowersRerollButton.h"
#include "game/economy/PlayerMoney.h"
#include "game/terrain/ClipCostHandler.h"
#include "game/terrain/Obstacle.h"
#include "game/towers/Tower.h"
#include "game/tutorials/TutorialsManager.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "support/LevelSession.h"

namespace rollway {
namespace {

using autoplay::GroundRect;

// The ground an obstacle's box covers.
GroundRect Footprint(const Obstacle& obstacle) {
    const BoxCollider* box = obstacle.GetComponent<BoxCollider>();
    const Transform& t = obstacle.GetTransform();
    const Vector3 c = t.TransformPoint(box ? box->_center : Vector3{});
    const Vector3 s = t.LossyScale();
    const Vector3 size = box ? box->_size : Vector3{1, 1, 1};
    const float hx = std::abs(size.x * s.x) * 0.5f, hz = std::abs(size.z * s.z) * 0.5f;
    return {c.x - hx, c.z - hz, c.x + hx, c.z + hz};
}

float DistanceToRect(Vector2 p, const GroundRect& r) {
    const float dx = std::max({r.minX - p.x, 0.0f, p.x - r.maxX});
    const float dz = std::max({r.minZ - p.y, 0.0f, p.y - r.maxZ});
    return std::sqrt(dx * dx + dz * dz);
}

class AutoplayLevelTest : public testing_support::LevelSession {
protected:
    void AddBot() {
        SceneObject& object = CreateObject("Autoplay Bot");
        DontDestroyOnLoad(object);
        bot = &object.AddComponent<AutoplayBot>();
        bot->_levelsToPlay = 0;  // this test decides when to stop
    }
    // Runs frames until done() holds, at most maxSeconds of game time.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        const int maxFrames = static_cast<int>(maxSeconds / kFrame);
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    LevelStages Stage() const {
        const GameStatesManager* hub = GameStatesManager::Instance.Get();
        return hub ? hub->Stage() : LevelStages::LevelStart;
    }
    const app::Json& FirstLevelReport() const { return app::RunReportData::Instance().levels.at(0); }
    std::vector<std::string> FirstLevelStages() const {
        std::vector<std::string> out;
        for (const auto& s : FirstLevelReport()["stages"]) out.push_back(s.get<std::string>());
        return out;
    }

    AutoplayBot* bot = nullptr;
};

class AutoplayPlanTest : public AutoplayLevelTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutoplayPlanTest, RoadRunsFromEntranceToDestinationClearOfRocksAndTowersWithinTheBudget) {
    const int scene = GetParam();
    {
        OpenLevel(scene, 1);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(TapAndWaitForTowers());
        AddBot();  // only for its settings: no frame runs with it

        const autoplay::LevelSurvey survey = autoplay::SurveyLevel();
        ASSERT_TRUE(survey.ok) << survey.problem;
        ASSERT_EQ(survey.routes.size(), 1u);
        const float keepOut = bot->_towerKeepOut;
        const autoplay::RoadPlanRequest request =
            autoplay::BuildRequest(survey, survey.routes[0], autoplay::VariantForAttempt(0), {}, keepOut);
        const autoplay::RoadPlan plan = autoplay::PlanRoad(request);
        ASSERT_TRUE(plan.found) << plan.failure;

        // From just beyond the far edge (where the entrance platform meets the terrain) to
        // just before the near edge (where the destination line lies).
        EXPECT_GT(plan.points.front().y, survey.terrain.maxZ);
        EXPECT_LT(plan.points.front().y, survey.terrain.maxZ + 0.5f);
        EXPECT_LT(plan.points.back().y, survey.terrain.minZ);
        EXPECT_GT(plan.points.back().y, survey.terrain.minZ - 0.5f);
        EXPECT_LE(plan.paidLength, survey.budgetLength);
        const ClipCostHandler* budget = FindObjectOfType<ClipCostHandler>();
        ASSERT_NE(budget, nullptr);
        EXPECT_LT(plan.paidLength * 2 * survey.roadRadius * budget->_clippingCost / 3.0f, budget->CurrentPoints());

        std::vector<GroundRect> rocks;
        for (const Obstacle* o : FindObjectsOfType<Obstacle>()) rocks.push_back(Footprint(*o));
        std::vector<Vector2> pedestals;
        for (const TowerPedestal* p : FindObjectsOfType<TowerPedestal>())
            pedestals.push_back({p->GetTransform().Position().x, p->GetTransform().Position().z});
        EXPECT_EQ(pedestals.size(), FindObjectsOfType<Tower>().size());
        EXPECT_EQ(rocks.empty(), scene != 2);

        // The road's edge never reaches a rock or a pedestal.
        for (const Vector2 p : autoplay::ResampleStroke(plan.points, 0.05f)) {
            // The finger never loses the ground to a rock.
            ASSERT_FALSE(autoplay::GroundTakenByObstacle(p, survey.planeHeight, survey.obstacleMask)) << p.x << "," << p.y;
            for (const GroundRect& rock : rocks)
                ASSERT_GE(DistanceToRect(p, rock), survey.roadRadius) << p.x << "," << p.y;
            for (const Vector2 pedestal : pedestals)
                ASSERT_GE(Vector2::Distance(p, pedestal), keepOut + survey.roadRadius) << p.x << "," << p.y;
            ASSERT_GT(p.x, survey.terrain.minX + survey.roadRadius);
            ASSERT_LT(p.x, survey.terrain.maxX - survey.roadRadius);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplayPlanTest, ::testing::Values(1, 2, 3));

TEST_F(AutoplayLevelTest, BotWinsTheFirstLevelThroughTheFingerAndPressesContinue) {
    OpenLevel(1, 1);
    if (HasFatalFailure()) return;
    ScopedLogCapture log;
    AddBot();
    const GameStatesManager* firstHub = GameStatesManager::Instance.Get();
    // A tower that is charged and has a target is tapped: its charge is spent within
    // the frames a tap takes, again and again (the hint for the first one is read first).
    int longestReady = 0, skillsFired = 0;
    struct Charge {
        const Tower* tower;
        bool charged;
        int unheededFrames;  // charged while no hint asks the player to read it
    };
    std::vector<Charge> charges;
    ASSERT_TRUE(RunUntil(
        [&] {
            const TutorialsManager* tutorials = TutorialsManager::Instance.Get();
            const bool hintShows =
                tutorials && autoplay::TowerAtHintPointer(tutorials->_towerSkillTutorial.Get()) != nullptr;
            for (Tower* tower : FindObjectsOfType<Tower>()) {
                auto it = std::find_if(charges.begin(), charges.end(), [&](const Charge& c) { return c.tower == tower; });
                if (it == charges.end()) {
                    it = charges.insert(charges.end(), {tower, false, 0});
                    tower->_unitHitImpact = 0.2f;  // skills charge several times in this short level
                }
                const bool charged = tower->SkillIsReady() && tower->CurrentTarget();
                if (!charged && it->charged) ++skillsFired;
                it->charged = charged;
                it->unheededFrames = charged ? it->unheededFrames + (hintShows ? 0 : 1) : 0;
                longestReady = std::max(longestReady, it->unheededFrames);
            }
            return GameStatesManager::Instance.Get() != firstHub;
        },
        300.0f))
        << "stage " << LevelStageName(Stage()) << ", bot " << static_cast<int>(bot->CurrentPhase()) << "\n"
        << log.Joined();
    EXPECT_GT(skillsFired, 0);
    EXPECT_LE(longestReady, 4);

    // Without a level manager, continue loads the same scene again: a fresh level.
    EXPECT_EQ(bot->LevelsEnded(), 1);
    const std::vector<std::string> expected{"LevelStart", "TowersRolling", "TowersSpawned", "DrawingPath", "Defense",
                                            "Endgame"};
    EXPECT_EQ(FirstLevelStages(), expected);
    EXPECT_EQ(FirstLevelReport()["result"], "win") << log.Joined();
    EXPECT_EQ(bot->RoadAttempts(), 0) << log.Joined();
    for (const char* line : {"tapping where the hand taps, to throw the dice", "drawing road of", "pressing start wave",
                             "the wave starts", "won", "pressing continue"})
        EXPECT_TRUE(log.Contains(line)) << line << "\n" << log.Joined();
    // Only one road was needed, and the budget did not run dry on it.
    EXPECT_TRUE(log.Contains("attempt 0"));
}

TEST_F(AutoplayLevelTest, ARoadThatFailsItsCheckIsRedrawnAndTheNextOneStartsTheWave) {
    OpenLevel(1, 1);
    if (HasFatalFailure()) return;
    // Without its platform the entrance's checker agent stands on nothing, so no road can
    // reach it: the first stroke never lights the start-wave button.
    SceneObject* platform = nullptr;
    for (BoxCollider* box : FindObjectsOfType<BoxCollider>())
        if (box->Object().Name() == "Entrance Platform") platform = &box->Object();
    ASSERT_NE(platform, nullptr);
    platform->SetActive(false);

    ScopedLogCapture log;
    AddBot();
    ASSERT_TRUE(RunUntil([&] { return bot->CurrentPhase() == AutoplayBot::Phase::AwaitRestore; }, 60.0f))
        << log.Joined();
    EXPECT_EQ(Stage(), LevelStages::DrawingPath);
    EXPECT_TRUE(log.Contains("pressing redraw")) << log.Joined();
    platform->SetActive(true);

    ASSERT_TRUE(RunUntil([&] { return Stage() == LevelStages::Defense; }, 60.0f)) << log.Joined();
    EXPECT_EQ(bot->RoadAttempts(), 1);
    // The redraw undid the first road and refilled the budget before the second.
    const std::vector<std::string> stages = FirstLevelStages();
    EXPECT_EQ(std::count(stages.begin(), stages.end(), "DrawingPath"), 1);
    EXPECT_EQ(stages.back(), "Defense");
}

TEST_F(AutoplayLevelTest, TowersThatCloseEveryWayAreRerolledWithTheGamesOwnButton) {
    OpenLevel(2, 1);
    if (HasFatalFailure()) return;
    ScopedLogCapture log;
    AddBot();
    ASSERT_TRUE(RunUntil([&] { return Stage() == LevelStages::TowersSpawned; }, 30.0f));
    // Beside the rock on either side, a tower: no road fits past them.
    const Vector3 spots[] = {{1.6f, -0.65f, 9.0f}, {7.4f, -0.65f, 9.0f}};
    std::vector<Tower*> towers = FindObjectsOfType<Tower>();
    ASSERT_GE(towers.size(), 2u);
    for (size_t i = 0; i < towers.size(); ++i) towers[i]->GetTransform().SetPosition(spots[i % 2]);
    const int moneyBefore = FindObjectOfType<PlayerMoney>()->Value();

    ASSERT_TRUE(RunUntil([&] { return Stage() == LevelStages::Defense; }, 90.0f)) << log.Joined();
    EXPECT_TRUE(log.Contains("for a reroll")) << log.Joined();
    EXPECT_EQ(bot->Rerolls(), 1);
    EXPECT_EQ(FindObjectOfType<PlayerMoney>()->Value(), moneyBefore - FindObjectOfType<TowersRerollButton>()->RerollPrice());
    const std::vector<std::string> stages = FirstLevelStages();
    EXPECT_EQ(std::count(stages.begin(), stages.end(), "TowersRolling"), 2);
}

TEST_F(AutoplayLevelTest, ALostLevelIsRetried) {
    OpenLevel(1, 1);
    if (HasFatalFailure()) return;
    ScopedLogCapture log;
    AddBot();
    bot->_slipDistance = 0.0f;  // nor the bot's finger
    // Nothing defends the road: every tower is taken away once they stand.
    ASSERT_TRUE(RunUntil([&] { return Stage() == LevelStages::TowersSpawned; }, 30.0f));
    for (Tower* tower : FindObjectsOfType<Tower>()) tower->Object().SetActive(false);

    const GameStatesManager* firstHub = GameStatesManager::Instance.Get();
    ASSERT_TRUE(RunUntil([&] { return GameStatesManager::Instance.Get() != firstHub; }, 300.0f)) << log.Joined();
    EXPECT_EQ(FirstLevelReport()["result"], "lose");
    EXPECT_EQ(bot->LevelsEnded(), 1);
    EXPECT_TRUE(log.Contains("pressing retry")) << log.Joined();
    // The same level again, from its start.
    ASSERT_TRUE(RunUntil([&] { return Stage() == LevelStages::TowersRolling; }, 10.0f)) << log.Joined();
}

TEST_F(AutoplayLevelTest, UnitsThatSlipPastTheTowersAreTapped) {
    OpenLevel(1, 1);
    if (HasFatalFailure()) return;
    ScopedLogCapture log;
    AddBot();
    ASSERT_TRUE(RunUntil([&] { return Stage() == LevelStages::TowersSpawned; }, 30.0f));
    for (Tower* tower : FindObjectsOfType<Tower>()) tower->Object().SetActive(false);
    ASSERT_TRUE(RunUntil([&] { return Stage() == LevelStages::Endgame; }, 300.0f)) << log.Joined();
    EXPECT_TRUE(log.Contains("slipped past the towers")) << log.Joined();
    EXPECT_GT(FirstLevelReport()["taps"].get<int>(), 0);
}

}  // namespace
}  // namespace rollway
