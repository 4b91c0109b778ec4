/*
 * Checks the hub that turns calls about the course of a level into a stage change followed by an
 * event. A table drives the plain calls, and each handler reads the stage while its event is
 * firing, which proves that the stage is set first. Further tests cover a call made from inside
 * another call's handler, an event that leaves the stage alone, and the analytics sent along the
 * way. Analytics is shared by the whole process, so the fixture resets it before each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "game/core/GameStatesManager.h"
#include "game/services/SDKEvents.h"
#include "platform/Analytics.h"
#include "support/TempDataFolder.h"

using namespace rollway;

namespace {

class GameStatesManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Analytics::Reset(); }
    testing_support::TempDataFolder folder;
    World world;
    GameStatesManager& hub = CreateObject("hub").AddComponent<GameStatesManager>();
};

// One row of the stage table. Its functions take the hub as an argument, so a row can be built
// without holding a reference to it.
struct CallCase {
    const char* name;
    std::function<void(GameStatesManager&)> call;
    std::function<Event<>&(GameStatesManager&)> event;
    LevelStages stage;
};

// Builds a row by pasting the name, so a call and its event must share it: (Victory, Endgame)
// gives h.CallVictory(), the event h.Victory and LevelStages::Endgame.
#define ROLLWAY_CALL_CASE(Name, Stage)                                                     \
    CallCase {                                                                          \
        #Name, [](GameStatesManager& h) { h.Call##Name(); },                            \
            [](GameStatesManager& h) -> Event<>& { return h.Name; }, LevelStages::Stage \
    }

TEST_F(GameStatesManagerTest, EachCallSetsItsStageBeforeFiringItsEvent) {
    const CallCase cases[] = {
        ROLLWAY_CALL_CASE(TowersRollingStarted, TowersRolling),
        ROLLWAY_CALL_CASE(TowersReroll, TowersRolling),
        ROLLWAY_CALL_CASE(TowersSpawned, TowersSpawned),
        ROLLWAY_CALL_CASE(BeginDrawPath, DrawingPath),
        ROLLWAY_CALL_CASE(FinishDrawPath, Defense),
        ROLLWAY_CALL_CASE(PathDrawingFailed, RestoringFailedPath),
        ROLLWAY_CALL_CASE(FailedPathRestored, DrawingPath),
        ROLLWAY_CALL_CASE(ManuallyTerrainRestore, DrawingPath),
        ROLLWAY_CALL_CASE(StartSpawnEnemies, Defense),
        ROLLWAY_CALL_CASE(Victory, Endgame),
        ROLLWAY_CALL_CASE(Defeat, Endgame),
    };
    EXPECT_EQ(hub.Stage(), LevelStages::LevelStart);
    for (const CallCase& c : cases) {
        int fired = 0;
        LevelStages seen = LevelStages::LevelStart;
        auto conn = c.event(hub).Subscribe([&] {
            ++fired;
            // Read inside the handler on purpose: after the call returns, the stage would look
            // right even if it had been set after the event.
            seen = hub.Stage();
        });
        c.call(hub);
        EXPECT_EQ(fired, 1) << c.name;
        EXPECT_EQ(seen, c.stage) << c.name;
        EXPECT_EQ(hub.Stage(), c.stage) << c.name;
        // The handler refers to fired and seen, which die with this pass of the loop, while the
        // hub lives on for the next rows.
        conn.Disconnect();
    }
}

TEST_F(GameStatesManagerTest, PlayerAttackedPassesDamageAndLeavesTheStage) {
    hub.CallPlayerAttacked(5);  // no subscriber: nothing happens
    EXPECT_EQ(hub.Stage(), LevelStages::LevelStart);
    int damage = 0;
    hub.PlayerAttacked.Subscribe([&](int d) { damage = d; });
    hub.CallPlayerAttacked(7);
    EXPECT_EQ(damage, 7);
    EXPECT_EQ(hub.Stage(), LevelStages::LevelStart);
}

TEST_F(GameStatesManagerTest, RoadCheckNestedInsideFinishDrawPath) {
    bool roadComplete = false;
    int spawns = 0, failures = 0;
    // Stands in for the road check: it decides the outcome while FinishDrawPath is still being
    // fired, so the stage changes again before the outer call returns.
    hub.FinishDrawPath.Subscribe([&] {
        if (roadComplete) hub.CallStartSpawnEnemies();
        else hub.CallPathDrawingFailed();
    });
    std::vector<LevelStages> after;
    // Subscribed after the road check, so it runs once the nested call has finished.
    hub.FinishDrawPath.Subscribe([&] { after.push_back(hub.Stage()); });
    hub.StartSpawnEnemies.Subscribe([&] { ++spawns; });
    hub.PathDrawingFailed.Subscribe([&] { ++failures; });

    hub.CallBeginDrawPath();
    // The stage goes to Defense, then the nested failure moves it to RestoringFailedPath, where it
    // stays. The outer call must not write its own stage again afterwards.
    hub.CallFinishDrawPath();  // failed road
    EXPECT_EQ(hub.Stage(), LevelStages::RestoringFailedPath);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(spawns, 0);
    hub.CallFailedPathRestored();
    EXPECT_EQ(hub.Stage(), LevelStages::DrawingPath);

    roadComplete = true;
    hub.CallFinishDrawPath();  // accepted road
    EXPECT_EQ(hub.Stage(), LevelStages::Defense);
    EXPECT_EQ(spawns, 1);
    // The later subscriber sees the stage the nested call left.
    EXPECT_EQ(after, (std::vector<LevelStages>{LevelStages::RestoringFailedPath, LevelStages::Defense}));
}

TEST_F(GameStatesManagerTest, AnalyticsSentOncePerLevelAndBeforeVictorySubscribers) {
    // Added before the Victory handler below, whose count tells whether "level_finish" was already
    // reported by the time it ran.
    CreateObject("sdk").AddComponent<SDKEvents>();
    size_t eventsSeenByVictorySubscriber = 0;
    hub.Victory.Subscribe([&] { eventsSeenByVictorySubscriber = Analytics::ReportedEvents().size(); });
    hub.CallTowersRollingStarted();
    hub.CallTowersSpawned();
    hub.CallTowersReroll();  // no second "level_start"
    hub.CallTowersSpawned();
    hub.CallVictory();
    const auto& sent = Analytics::ReportedEvents();
    // Stops the test here on a wrong count, since the lines below index both entries.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "level_start");
    EXPECT_EQ(sent[1].name, "level_finish");
    EXPECT_EQ(std::get<std::string>(sent[1].params[1].second), "win");
    EXPECT_EQ(eventsSeenByVictorySubscriber, 2u);
}

}  // namespace
