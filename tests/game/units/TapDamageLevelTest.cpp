// The player's finger as a weapon, in the first level during its wave: a tap on a unit
// hurts it once, with a haptic tap, and a finger held or dragged over units does no more.
#include <gtest/gtest.h>

#include "engine/services/RunReportData.h"
#include "game/core/GameStatesManager.h"
#include "game/economy/PlayerHitPoints.h"
#include "game/units/TapDamager.h"
#include "game/units/UnitSpawner.h"
#include "game/units/UnitsManager.h"
#include "platform/Haptics.h"
#include "support/LevelSession.h"

namespace rollway {
namespace {

class TapDamageLevelTest : public testing_support::LevelSession {
protected:
    void SetUp() override {
        OpenLevel(1, 5, Dice::Off);
        if (HasFatalFailure()) return;
        if (auto* hp = FindObjectOfType<PlayerHitPoints>()) hp->InitValue(1000);
        damager = FindObjectOfType<TapDamager>();
        manager = FindObjectOfType<UnitsManager>();
        ASSERT_TRUE(damager && manager);
        Tap(Vector2{540.0f, 960.0f});
        GameStatesManager::Instance->CallTowersSpawned();
        Frame();
        ASSERT_NO_FATAL_FAILURE(CarveMiddleRoadAndStartTheWave());
        // Walk the first units well onto the board.
        for (int i = 0; i < 600 && manager->UnitsOnField() < 2; ++i) Frame();
        Frame(60);
        ASSERT_GE(manager->UnitsOnField(), 1);
        Haptics::Reset();
    }
    Unit& FirstUnit() { return *manager->Units().front().Get(); }
    Vector2 ScreenOfUnit(const Unit& unit) { return ScreenOf(unit.GetTransform().Position() + Vector3{0, 0.5f, 0}); }
    int ReportedTaps() const { return app::RunReportData::Instance().levels.back().value("taps", -1); }

    TapDamager* damager = nullptr;
    UnitsManager* manager = nullptr;
};

TEST_F(TapDamageLevelTest, ATapKillsATenPointUnitAndPlaysTheHaptic) {
    Unit& unit = FirstUnit();
    unit.DealDamage(unit.CurrentHitPoints() - 10);
    ASSERT_EQ(unit.CurrentHitPoints(), 10);
    ASSERT_EQ(damager->_damage, 10) << "the level's tap damage";
    Tap(ScreenOfUnit(unit));
    EXPECT_TRUE(unit.IsDead());
    ASSERT_EQ(Haptics::PlayedPresets().size(), 1u);
    EXPECT_EQ(Haptics::PlayedPresets()[0].name, "RigidImpact");
    EXPECT_EQ(ReportedTaps(), 1);
}

TEST_F(TapDamageLevelTest, AHeldOrDraggedFingerHurtsOnlyWhenItLands) {
    damager->_damage = 3;
    Unit& unit = FirstUnit();
    const int full = unit.CurrentHitPoints();
    const int hurt = full - 3;
    Touch(input::RawEvent::Kind::FingerDown, ScreenOfUnit(unit));
    EXPECT_EQ(unit.CurrentHitPoints(), hurt);
    // Held on the unit, then dragged back and forth across it.
    Frame(30);
    for (float dx : {40.0f, -40.0f, 0.0f}) {
        Touch(input::RawEvent::Kind::FingerMove, ScreenOfUnit(unit) + Vector2{dx, 0});
    }
    Touch(input::RawEvent::Kind::FingerUp, ScreenOfUnit(unit));
    EXPECT_EQ(unit.CurrentHitPoints(), hurt);
    EXPECT_EQ(Haptics::PlayedPresets().size(), 1u);

    // A finger that lands beside every unit hurts none and stays silent.
    Tap(ScreenOf({-3.0f, 0.0f, 2.0f}));
    EXPECT_EQ(unit.CurrentHitPoints(), hurt);
    EXPECT_EQ(Haptics::PlayedPresets().size(), 1u);
    EXPECT_EQ(ReportedTaps(), 1);
}

}  // namespace
}  // namespace rollway
