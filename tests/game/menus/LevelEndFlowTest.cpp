// Whole levels played in-process with the game's own data, the way the player meets them:
// a level manager kept across scene loads loads the stored level's scene (the dice are
// left out; the dice stage is moved on by hand). A road is carved by finger and the wave
// walks it to a defeat, or, past towers placed beside the road, to a victory; then the
// menus, the saved record, the preferences and the next level's wallet are checked.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/PrefStore.h"
#include "game/core/GameStatesManager.h"
#include "game/core/LevelManager.h"
#include "game/economy/PlayerHitPoints.h"
#include "game/progress/JsonPlayerData.h"
#include "game/towers/Catapult.h"
#include "game/ui/hud/LevelTitle.h"
#include "game/ui/hud/WalletUI.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/presentation/CustomButton.h"
#include "game/units/UnitSpawner.h"
#include "game/units/UnitsManager.h"
#include "platform/Files.h"
#include "platform/JsonRecord.h"
#include "platform/Math.h"
#include "support/LevelSession.h"

namespace rollway {
namespace {

class LevelEndFlowTest : public testing_support::LevelSession {
protected:
    // The program's start at level 1, the dice left out.
    void OpenTheGame(uint32_t seed) {
        OpenStoredLevel(1, seed, Dice::Off);
        if (!HasFatalFailure()) TakeTheScenesPieces();
    }
    void WaitForTheNextScene(size_t loads) {
        LevelSession::WaitForTheNextScene(loads, Dice::Off);
        if (!HasFatalFailure()) TakeTheScenesPieces();
    }
    void TakeTheScenesPieces() {
        hub = GameStatesManager::Instance.Get();
        menus = FindObjectOfType<MenuManager>();
        units = FindObjectOfType<UnitsManager>();
        wallet = FindObjectOfType<WalletUI>();
        ASSERT_TRUE(hub && menus && units && wallet);
    }

    void StartTheWave() {
        Tap(Vector2{540.0f, 960.0f});
        ASSERT_EQ(hub->Stage(), LevelStages::TowersRolling);
        hub->CallTowersSpawned();
        Frame();
        ASSERT_NO_FATAL_FAILURE(CarveMiddleRoadAndStartTheWave());
    }
    // Frames until the level ends, at most two and a half minutes of game time.
    void PlayToTheEnd(const std::function<void()>& eachFrame = {}) {
        for (int frame = 0; frame < 60 * 150 && hub->Stage() != LevelStages::Endgame; ++frame) {
            Frame();
            if (eachFrame) eachFrame();
        }
        ASSERT_EQ(hub->Stage(), LevelStages::Endgame) << units->UnitsOnField() << " units still on the field";
    }

    static Vector2 Centre(const Component& c) { return c.GetComponent<RectTransform>()->ScreenRectangle().Center(); }
    const app::Json& LevelReport() { return app::RunReportData::Instance().levels.back(); }
    JsonPlayerData SavedRecord() {
        JsonPlayerData record;
        const auto text = ReadWholeFile(folder.File("Saved Player Data.json"));
        EXPECT_TRUE(text.has_value()) << "no saved record";
        if (text) {
            EXPECT_TRUE(FromJsonText(*text, record));
        }
        return record;
    }
    // The level number as the preference file on disk holds it.
    std::optional<int> StoredLevel() {
        return storage::PrefStore(folder.File("prefs.json")).Get(LevelManager::SAVE_LEVEL_KEY);
    }
    // Long enough for an end menu to come in and count its reward.
    static constexpr int kMenuFrames = 4 * 60;

    GameStatesManager* hub = nullptr;
    MenuManager* menus = nullptr;
    UnitsManager* units = nullptr;
    WalletUI* wallet = nullptr;
};

TEST_F(LevelEndFlowTest, AWaveThatBeatsThePlayerIsALossThatPaysForTheKills) {
    OpenTheGame(5);
    if (HasFatalFailure()) return;
    // The title names the level until the first tap.
    LevelTitle* title = FindObjectOfType<LevelTitle>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->_title->GetText(), "LEVEL 1");
    StartTheWave();
    if (HasFatalFailure()) return;
    Frame(60);
    EXPECT_FALSE(title->Object().ActiveSelf());

    // Four units fall to the player's taps; with no tower the rest walk through.
    int tapped = 0;
    PlayToTheEnd([&] {
        for (const Ref<Unit>& u : units->Units())
            if (tapped < 4 && u && !u->IsDead()) {
                u->DealDamage(1000000);
                ++tapped;
            }
    });
    if (HasFatalFailure()) return;
    EXPECT_EQ(LevelReport()["result"], "lose");
    ASSERT_EQ(units->KilledUnitsAmount, 4);
    const int reward = TruncToInt32(4.0f / static_cast<float>(units->OriginUnitsAmount) * 50.0f);
    ASSERT_GT(reward, 0);
    EXPECT_EQ(LevelReport()["money"]["reward"], reward);
    const JsonPlayerData saved = SavedRecord();
    EXPECT_EQ(saved.CurrentMoney, 200 + reward);
    EXPECT_EQ(saved.LastMoney, 200);
    EXPECT_FALSE(saved.MoneyAccrued);
    EXPECT_NE(StoredLevel(), std::optional<int>(2)) << "a defeat does not advance the level";

    Frame(kMenuFrames);
    EndgameMenu& defeat = *menus->_defeatMenu;
    EXPECT_EQ(defeat._levelNumber->Value(), "WAVE 1");
    EXPECT_EQ(defeat._rewardText->GetText(), std::to_string(reward));
    // Retry plays the same level again, and its wallet counts the reward up.
    const std::vector<int> before = world.ScenesLoaded();
    Tap(Centre(*FindObjectOfType<RetryButton>()));
    WaitForTheNextScene(before.size());
    if (HasFatalFailure()) return;
    EXPECT_EQ(world.ScenesLoaded().back(), before.back());
    EXPECT_GE(wallet->ShownValue(), 200);
    EXPECT_LT(wallet->ShownValue(), 200 + reward);
    Frame(static_cast<int>(wallet->_changingValueDuration * 60) + 2);
    EXPECT_EQ(wallet->ShownValue(), 200 + reward);
}

TEST_F(LevelEndFlowTest, AWinPastTowersAdvancesTheLevelAndTheNextWalletCountsTheRewardUp) {
    OpenTheGame(5);
    if (HasFatalFailure()) return;
    // Catapults on both sides of the road; the player outlasts whatever gets through.
    std::string error;
    SceneObject* catapult = loader.LoadTemplate("templates/towers/catapult.template.json", error);
    ASSERT_NE(catapult, nullptr) << error;
    for (const Vector3& at : {Vector3{2.5f, 0.0f, 13.0f}, Vector3{6.5f, 0.0f, 10.0f}, Vector3{2.5f, 0.0f, 7.0f},
                              Vector3{6.5f, 0.0f, 4.0f}})
        Instantiate(*catapult, at, Quaternion::Identity());
    FindObjectOfType<PlayerHitPoints>()->InitValue(1000);
    StartTheWave();
    if (HasFatalFailure()) return;
    PlayToTheEnd();
    if (HasFatalFailure()) return;

    EXPECT_EQ(LevelReport()["result"], "win");
    EXPECT_GT(units->KilledUnitsAmount, 0) << "the catapults took part";
    EXPECT_EQ(StoredLevel(), std::optional<int>(2));
    EXPECT_EQ(LevelReport()["money"]["reward"], 50);
    const JsonPlayerData saved = SavedRecord();
    EXPECT_EQ(saved.CurrentMoney, 250);
    EXPECT_EQ(saved.LastMoney, 200);
    EXPECT_FALSE(saved.MoneyAccrued);

    Frame(kMenuFrames);
    EndgameMenu& victory = *menus->_victoryMenu;
    EXPECT_EQ(victory._levelNumber->Value(), "WAVE 1");
    EXPECT_EQ(victory._rewardText->GetText(), "50");
    // Level 2 unlocks the ballista: its card breathes with the caption, no row.
    TowerUnlockMenu& unlock = *menus->_towerUnlockMenu;
    EXPECT_TRUE(unlock._towerCard->Object().ActiveInHierarchy());
    EXPECT_EQ(unlock._towerCard->_picture, "tower_card_ballista");
    EXPECT_TRUE(unlock._cardIdleScaler->Enabled());
    EXPECT_TRUE(unlock._unlockText->ActiveInHierarchy());
    EXPECT_TRUE(unlock._unlockProgress->Elements().empty());

    // Next loads level 2, whose wallet counts from the old amount to the new one.
    const size_t loads = world.ScenesLoaded().size();
    Tap(Centre(*menus->_victoryMenu->_menuElements.back()._appearController));  // the continue button
    WaitForTheNextScene(loads);
    if (HasFatalFailure()) return;
    EXPECT_EQ(world.ScenesLoaded().back(), 2);
    EXPECT_EQ(FindObjectOfType<LevelTitle>()->_title->GetText(), "LEVEL 2");
    EXPECT_GE(wallet->ShownValue(), 200);
    EXPECT_LT(wallet->ShownValue(), 250);
    Frame(static_cast<int>(wallet->_changingValueDuration * 60) + 2);
    EXPECT_EQ(wallet->ShownValue(), 250);
    EXPECT_TRUE(SavedRecord().MoneyAccrued);
}

}  // namespace
}  // namespace rollway
