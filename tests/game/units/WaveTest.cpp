// The wave: spawn settings by level, the spawning routine, the registry's victory rule and
// the entrance markers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UnitsTestKit.h"
#include "engine/services/RunReportData.h"
#include "game/units/SpawnerIndicatorManager.h"
#include "game/units/UnitSpawner.h"
#include "game/units/UnitsManager.h"
#include "platform/Log.h"
#include "platform/RunReport.h"

namespace rollway::unitstest {
namespace {

Asset<UnitsSpawnSettingsPreset> PresetOf(std::vector<UnitsSpawnSettings> rows) {
    auto preset = std::make_shared<UnitsSpawnSettingsPreset>();
    preset->SpawnSettings = std::move(rows);
    return Asset<UnitsSpawnSettingsPreset>(preset, "test preset");
}

// Both level bounds are inclusive, and `counts` holds one number per entrance in spawn point
// order. Other settings keep their defaults.
UnitsSpawnSettings Row(int min, int max, std::vector<int> counts) {
    UnitsSpawnSettings row;
    row.LevelMin = min;
    row.LevelMax = max;
    row.SpawnersUnitsCount = std::move(counts);
    return row;
}

// An entrance marker with every part it shows and hides.
struct IndicatorParts {
    // The pointers don't own anything: the world owns the objects, and the copies let a test look
    // at a marker's parts after it has folded away.
    SpawnerIndicator* indicator;
    Text* counter;
    ScaleController* arrow;
    ScaleController* background;
    ScaleController* exclamation;
};

// No floor is added here, so units have no mesh to walk on and the tests can read their positions
// as the places where they spawned.
class WaveTest : public UnitsWorldTest {
protected:
    void SetUp() override {
        UnitsWorldTest::SetUp();
        // The report is a singleton that outlives a test. Clearing it and opening a level gives
        // each test a record of its own, read back as the last level.
        app::RunReportData::Instance().Reset();
        RunReport::BeginLevel(1, 1);
        MakePools();
    }

    // The level's wave objects: spawn points 10 apart along x, one marker each.
    void BuildWave(int points, std::vector<UnitsSpawnSettings> rows, int level = 1) {
        manager = &CreateObject("Units Manager").AddComponent<UnitsManager>();
        // Made inactive and woken whole, as a loaded scene is.
        SceneObject& markers = CreateObject("Markers");
        markers.SetActive(false);
        indicators = &markers.AddComponent<SpawnerIndicatorManager>();
        // Marker i is stored at `parts[i]` and belongs to spawn point i, so tests can address both
        // by the same index.
        for (int i = 0; i < points; ++i) parts.push_back(AddIndicator(markers, i));
        markers.SetActive(true);
        SceneObject& s = CreateObject("Spawner");
        // The spawner stays off until its entrances, preset and manager are in place; awake
        // earlier, it would start without them.
        s.SetActive(false);
        for (int i = 0; i < points; ++i) {
            SceneObject& p = CreateObject("Entrance " + std::to_string(i), &s.GetTransform());
            // Entrances stand at x = 0, 10, 20 and so on, so a unit's x tells where it came from:
            // below 5 means the first one.
            p.GetTransform().SetPosition({10.0f * static_cast<float>(i), kFloorY, 20});
            p.AddComponent<UnitSpawnPoint>();
        }
        spawner = &s.AddComponent<UnitSpawner>();
        spawner->_preset = PresetOf(std::move(rows));
        spawner->_testLevelNumber = level;
        // Spawner and manager refer to each other, and both links must be set before the object is
        // switched on.
        spawner->_unitsManager = manager;
        manager->_spawner = spawner;
        s.SetActive(true);
        // One frame lets the start-up work finish, so the planned number of units can be read
        // before the wave starts.
        world.Frame(kFrame);
    }

    IndicatorParts AddIndicator(SceneObject& parent, int i) {
        SceneObject& o = CreateObject("Marker " + std::to_string(i), &parent.GetTransform());
        auto& indicator = o.AddComponent<SpawnerIndicator>();
        // Each part is a child with its own scale controller, and the flag sets whether it is
        // visible before the wave has told the marker anything.
        auto part = [&](const char* name, bool active) {
            SceneObject& p = CreateObject(name, &o.GetTransform());
            p.SetActive(active);
            auto& scale = p.AddComponent<ScaleController>();
            scale._appearingDuration = 0.1f;
            scale._disappearingDuration = 0.1f;
            return &scale;
        };
        indicator._arrow = part("Arrow", false);
        indicator._counterBG = part("Counter", false);
        indicator._exclPoint = part("Exclamation", true);
        // The text hangs below the counter's background, so it shows and hides with it.
        indicator._counter = &CreateObject("Text", &indicator._counterBG->GetTransform()).AddComponent<Text>();
        return {&indicator, indicator._counter.Get(), indicator._arrow.Get(), indicator._counterBG.Get(),
                indicator._exclPoint.Get()};
    }

    int Victories() const { return victories; }
    // Only events raised after this call are counted, so it has to come before the action that may
    // end the level.
    void CountEnds() {
        hub.Victory.Subscribe([this] { ++victories; });
        hub.Defeat.Subscribe([this] { ++defeats; });
    }

    UnitsManager* manager = nullptr;
    UnitSpawner* spawner = nullptr;
    SpawnerIndicatorManager* indicators = nullptr;
    std::vector<IndicatorParts> parts;
    int victories = 0, defeats = 0;
};

TEST_F(WaveTest, DefaultRowWithThreeEntrancesSends120UnitsAFifthOfASecondApart) {
    BuildWave(3, {UnitsSpawnSettings{}});
    EXPECT_EQ(manager->OriginUnitsAmount, 120);
    hub.CallStartSpawnEnemies();
    EXPECT_EQ(manager->UnitsOnField(), 0) << "the first unit waits its cooldown";
    // Fine steps bound the gaps closely: a 0.2 s wait takes about 20 frames and can end at most
    // one frame late.
    const float dt = 0.01f;
    float t = 0;
    std::vector<float> times;
    // At worst 120 units take 120 x 0.21 = 25.2 s, so the 30 s limit is reached only if spawning
    // stalls.
    while (manager->UnitsOnField() < 120 && t < 30.0f) {
        world.Frame(dt);
        t += dt;
        while (static_cast<int>(times.size()) < manager->UnitsOnField()) times.push_back(t);
    }
    ASSERT_EQ(times.size(), 120u);
    EXPECT_EQ(manager->UnitsOnField(), 120) << "one unit per cooldown, never two";
    // Each wait ends on the first frame at or past its 0.2 s.
    for (size_t k = 0; k < times.size(); ++k) {
        // The first gap counts from the start of the wave, so it checks the first wait too. Two
        // units in one frame would give a gap of 0 and fail.
        const float gap = times[k] - (k ? times[k - 1] : 0.0f);
        ASSERT_GE(gap, 0.2f - 1e-4f) << "unit " << k;
        ASSERT_LE(gap, 0.2f + dt + 1e-4f) << "unit " << k;
    }
    EXPECT_FALSE(spawner->HasUnits());
    EXPECT_FALSE(spawner->IsSpawning());
    const auto& level = app::RunReportData::Instance().levels.back();
    EXPECT_EQ(level["units"]["spawned"], 120);
}

TEST_F(WaveTest, MediumFromTheTenthStepBigFromTheFifteenthOnlyArmoured) {
    UnitsSpawnSettings row = Row(0, 100, {30});
    BuildWave(1, {row});
    int mediumOnTenth = 0, smallArmored = 0, small = 0;
    const int seeds = 200;
    // Who comes at which step is random, so one wave proves little. Each of 200 seeds replays the
    // wave with an empty manager, and units of earlier rounds don't mix in.
    for (int seed = 1; seed <= seeds; ++seed) {
        Random::Seed(static_cast<uint32_t>(seed));
        auto& fresh = CreateObject("Units Manager").AddComponent<UnitsManager>();
        spawner->_unitsManager = &fresh;
        spawner->InitializeSettings(row);
        hub.CallStartSpawnEnemies();
        // A frame of 0.25 s is longer than the 0.2 s cooldown, so each of the 30 frames sends one
        // unit.
        Run(30 * 0.25f, 0.25f);
        const auto& units = fresh.Units();
        ASSERT_EQ(units.size(), 30u);
        int firstMedium = -1, firstBig = -1;
        for (int k = 0; k < 30; ++k) {
            const Unit* u = units[static_cast<size_t>(k)].Get();
            // Steps count from 1 while the list counts from 0, hence k + 1. A value of -1 means
            // that the size never came, which is allowed, so the checks below skip it.
            if (u->Type() == UnitType::Medium && firstMedium < 0) firstMedium = k + 1;
            if (u->Type() == UnitType::Big && firstBig < 0) firstBig = k + 1;
            if (u->Type() != UnitType::Small) {
                EXPECT_TRUE(u->IsArmored());
            } else {
                ++small;
                smallArmored += u->IsArmored() ? 1 : 0;
            }
        }
        if (firstMedium >= 0) {
            EXPECT_GE(firstMedium, 10) << "seed " << seed;
        }
        if (firstBig >= 0) {
            EXPECT_GE(firstBig, 15) << "seed " << seed;
        }
        mediumOnTenth += firstMedium == 10 ? 1 : 0;
        for (const auto& u : units) u->Object().SetActive(false);
        Destroy(fresh.Object());
    }
    // On the tenth step small and medium are the only candidates.
    EXPECT_GT(mediumOnTenth, seeds * 35 / 100);
    // With two equal candidates about half of the seeds should give a medium unit here; between 70
    // and 130 of 200 are accepted.
    EXPECT_LT(mediumOnTenth, seeds * 65 / 100);
    // The first nine units of a wave are small, so the share rests on at least 1800 of them and a
    // margin of 0.05 is wide enough.
    EXPECT_NEAR(static_cast<double>(smallArmored) / small, 0.5, 0.05);
}

TEST_F(WaveTest, RowForTheLevelAndTheLastRowAsFallback) {
    UnitsSpawnSettingsPreset preset;
    preset.SpawnSettings = {Row(0, 5, {1}), Row(6, 10, {2}), Row(1, 3, {3})};
    struct Case {
        int level;
        int units;
    };
    // Levels 5, 6 and 10 test the inclusive bounds. 12 and -4 lie in no row and get the last one,
    // which holds 3.
    for (const Case& c : {Case{0, 1}, Case{5, 1}, Case{6, 2}, Case{7, 2}, Case{10, 2}, Case{12, 3}, Case{-4, 3}})
        EXPECT_EQ(preset.SettingsFor(c.level)->SpawnersUnitsCount[0], c.units) << "level " << c.level;
    // A preset without rows has no last row to fall back on, so callers must expect null.
    EXPECT_EQ(UnitsSpawnSettingsPreset{}.SettingsFor(1), nullptr);

    // The same choice through the spawner: level 7 falls in the row from 6 to 10, which plans 2
    // units.
    BuildWave(1, preset.SpawnSettings, 7);
    EXPECT_EQ(manager->OriginUnitsAmount, 2);
}

TEST_F(WaveTest, EntranceWithoutUnitsIsNeverChosen) {
    BuildWave(3, {Row(0, 100, {0, 4, 0})});
    hub.CallStartSpawnEnemies();
    Run(2.0f);
    ASSERT_EQ(manager->UnitsOnField(), 4);
    // Spawn points spread a little around their entrance. A margin of 1.2 is still far below the
    // 10 between entrances.
    for (const auto& u : manager->Units()) EXPECT_NEAR(u->GetTransform().Position().x, 10.0f, 1.2f);
}

TEST_F(WaveTest, WhenOneEntranceIsLeftEveryUnitComesFromIt) {
    BuildWave(2, {Row(0, 100, {1, 8})});
    hub.CallStartSpawnEnemies();
    // Nine units need 1.8 s of cooldowns, and up to a frame more for each, about 1.95 s, so 2 s is
    // just enough.
    Run(2.0f);
    ASSERT_EQ(manager->UnitsOnField(), 9);
    int fromFirst = 0;
    for (size_t k = 0; k < manager->Units().size(); ++k) {
        const float x = manager->Units()[k]->GetTransform().Position().x;
        if (x < 5.0f) ++fromFirst;
    }
    EXPECT_EQ(fromFirst, 1);
    // Spawn positions lie in the entrance's rectangle at platform height.
    for (const auto& u : manager->Units()) {
        const Vector3 p = u->GetTransform().Position();
        EXPECT_LE(std::abs(p.z - 20.0f), 0.8f + 1e-4f);
        EXPECT_EQ(p.y, kFloorY);
    }
}

TEST_F(WaveTest, DefeatStopsTheSpawningAndLeavesTheRoadAsItIs) {
    BuildWave(1, {Row(0, 100, {20})});
    hub.CallStartSpawnEnemies();
    // The fifth unit is due at 5 x 0.2 = 1.0 s, and the extra frame absorbs rounding.
    Run(1.0f + kFrame);
    ASSERT_EQ(manager->UnitsOnField(), 5);
    hub.CallDefeat();
    // Without the defeat these two seconds would send about ten of the 15 units still to come.
    Run(2.0f);
    EXPECT_EQ(manager->UnitsOnField(), 5);
    for (const auto& u : manager->Units()) EXPECT_TRUE(u->Object().ActiveSelf());
}

TEST_F(WaveTest, AWaveWithNothingToSendIsWonAsItStarts) {
    CountEnds();
    BuildWave(2, {Row(0, 100, {0, 0})});
    EXPECT_EQ(Victories(), 0);
    hub.CallStartSpawnEnemies();
    // The victory comes within the start call itself, with no frame between. The run below shows
    // that it isn't raised again later.
    EXPECT_EQ(Victories(), 1);
    EXPECT_EQ(hub.Stage(), LevelStages::Endgame);
    Run(1.0f);
    EXPECT_EQ(Victories(), 1);
}

TEST_F(WaveTest, TooFewCountsMeanNoUnitsForTheLastEntrances) {
    // The capture must be open before the wave is built, because the message is logged during that
    // step.
    ScopedLogCapture log;
    BuildWave(3, {Row(0, 100, {2})});
    EXPECT_TRUE(log.Contains("1 unit counts for 3 spawn points"));
    // Missing counts are taken as zero, so {2} for three entrances plans 2 + 0 + 0 units, both
    // from the first.
    EXPECT_EQ(manager->OriginUnitsAmount, 2);
    hub.CallStartSpawnEnemies();
    Run(1.0f);
    EXPECT_EQ(manager->UnitsOnField(), 2);
    for (const auto& u : manager->Units()) EXPECT_LT(u->GetTransform().Position().x, 5.0f);
}

TEST_F(WaveTest, LastUnitArrivingWinsWithFewerKillsThanUnits) {
    CountEnds();
    BuildWave(1, {Row(0, 100, {3})});
    hub.CallStartSpawnEnemies();
    Run(1.0f);
    ASSERT_EQ(manager->UnitsOnField(), 3);
    // The pointers are copied first, because units leave the field during the steps below.
    std::vector<Unit*> units;
    for (const auto& u : manager->Units()) units.push_back(u.Get());
    units[0]->DealDamage(100);
    // Attacking and then disabling without death is what an arrival does, done here by hand since
    // there is no road.
    units[1]->AttackPlayer();
    units[1]->Disable(false);
    EXPECT_EQ(Victories(), 0);
    units[2]->AttackPlayer();
    units[2]->Disable(false);
    EXPECT_EQ(Victories(), 1);
    // One kill and two arrivals make up the three units: victory asks for an empty field, not for
    // three kills.
    EXPECT_EQ(manager->KilledUnitsAmount, 1);
    EXPECT_EQ(manager->OriginUnitsAmount, 3);
    const auto& level = app::RunReportData::Instance().levels.back();
    EXPECT_EQ(level["units"]["killed"], 1);
    EXPECT_EQ(level["units"]["arrived"], 2);
    EXPECT_EQ(level["result"], "win");
}

TEST_F(WaveTest, NothingCountsOnceTheLevelHasEnded) {
    CountEnds();
    BuildWave(1, {Row(0, 100, {3})});
    // This is a reference to the live record, so the same name shows the result both before and
    // after the end.
    const auto& level = app::RunReportData::Instance().levels.back();
    EXPECT_TRUE(level["result"].is_null()) << "a level without an end reports a null result";
    // The last arrival takes the player's last hit points: defeat comes first.
    hub.PlayerAttacked.Subscribe([this](int) { hub.CallDefeat(); });
    hub.CallStartSpawnEnemies();
    Run(1.0f);
    std::vector<Unit*> units;
    for (const auto& u : manager->Units()) units.push_back(u.Get());
    units[0]->DealDamage(100);
    units[1]->DealDamage(100);
    units[2]->AttackPlayer();
    // The field is now empty, which would normally win, but the attack one line earlier has
    // already ended the level in defeat.
    units[2]->Disable(false);
    EXPECT_EQ(defeats, 1);
    EXPECT_EQ(Victories(), 0);
    // Towers may still finish off units after the end.
    units[2]->Spawn({0, kFloorY, 20});
    units[2]->DealDamage(100);
    // The kill after the end is ignored: the two earlier ones stay the total.
    EXPECT_EQ(manager->KilledUnitsAmount, 2);
    EXPECT_EQ(Victories(), 0);
    EXPECT_EQ(level["result"], "lose");
}

TEST_F(WaveTest, MarkersShowTheirEntrancesCountdownAndFoldAwayWhenEmpty) {
    BuildWave(2, {Row(0, 100, {0, 2})});
    const IndicatorParts& empty = parts[0];
    const IndicatorParts& busy = parts[1];
    EXPECT_TRUE(empty.indicator->Inactive());
    EXPECT_EQ(busy.counter->GetText(), "2");
    hub.CallTowersRollingStarted();
    // A second is far longer than the 0.1 s the parts take to appear, so the arrow has settled.
    Run(1.0f);
    EXPECT_FALSE(empty.arrow->Object().ActiveSelf()) << "an entrance with no units shows nothing";
    EXPECT_TRUE(busy.arrow->Object().ActiveSelf());
    hub.CallStartSpawnEnemies();
    Run(0.5f);
    EXPECT_FALSE(empty.background->Object().ActiveSelf());
    EXPECT_TRUE(busy.background->Object().ActiveSelf());
    EXPECT_FALSE(busy.exclamation->Object().ActiveSelf());
    // The empty marker's exclamation mark stays as it was made, visible, because the wave's start
    // leaves that marker alone.
    EXPECT_TRUE(empty.exclamation->Object().ActiveSelf());
    Run(0.25f);  // both units are out by 0.4 s
    EXPECT_EQ(busy.counter->GetText(), "0");
    // The marker counts as inactive as soon as it reaches 0. Its parts get another half second
    // below to shrink before they must be off.
    EXPECT_TRUE(busy.indicator->Inactive());
    Run(0.5f);
    EXPECT_FALSE(busy.arrow->Object().ActiveSelf());
    EXPECT_FALSE(busy.background->Object().ActiveSelf());
}

}  // namespace
}  // namespace rollway::unitstest
