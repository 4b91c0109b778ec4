// A won level writes three files: the analytics line, the player's record (with the
// reward) and the preferences (with the next level). Here the victory of level 1 is struck
// at each of those file steps, by an error the game lives through or by a kill, and the
// files are then read back as the next start reads them: the player finds the game as it
// was before the victory, as it is after it, or with the reward paid and the level to play
// again, never with the next level unlocked and its reward lost. The victory hands its
// saves to the writer thread as one batch; the checks wait for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <tuple>

#include "engine/storage/FileFaults.h"
#include "engine/storage/PrefStore.h"
#include "game/core/GameStatesManager.h"
#include "game/core/LevelManager.h"
#include "game/progress/GameProgressManager.h"
#include "game/progress/JsonPlayerData.h"
#include "platform/Files.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "support/LevelSession.h"

namespace rollway {
namespace {

using storage::FaultMode;

// More steps than a victory takes; the count is checked below, so none goes untried.
constexpr int kMostVictorySteps = 24;

struct Saved {
    int level = 0;
    int money = 0;
    bool operator==(const Saved& o) const { return level == o.level && money == o.money; }
};
std::ostream& operator<<(std::ostream& out, const Saved& s) {
    return out << "{level " << s.level << ", money " << s.money << "}";
}

class VictorySaveFaultsTest : public testing_support::LevelSession {
protected:
    ~VictorySaveFaultsTest() override { storage::testing_hooks::ClearFileFaults(); }

    // The program's start: the start-up scene loads the stored level (1) and the level's
    // wallet saves the new player's 200.
    void OpenTheGame() {
        InstallGame(5);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(world.LoadSceneNow(0)) << loader.LastError();
        for (int i = 0; i < 10 && world.ScenesLoaded().size() < 2; ++i) Frame();
        ASSERT_EQ(world.ScenesLoaded().size(), 2u);
        if (SceneObject* dice = RootNamed(kDiceRoot)) dice->SetActive(false);
        Frame(2);
        ASSERT_NE(GameStatesManager::Instance.Get(), nullptr);
        ASSERT_EQ(OnDisk(), kBefore);
    }
    // What the next start finds, read the way the game reads it; a file that does not load
    // cleanly fails the test.
    Saved OnDisk() {
        ScopedLogCapture log;
        Saved saved;
        saved.level = storage::PrefStore(folder.File("prefs.json")).Get(LevelManager::SAVE_LEVEL_KEY).value_or(1);
        const FileRead player = ReadFile(folder.File("Saved Player Data.json"));
        JsonPlayerData record;
        EXPECT_EQ(player.status, FileRead::Status::Read);
        EXPECT_TRUE(FromJsonText(player.text, record)) << player.text;
        saved.money = record.CurrentMoney;
        EXPECT_TRUE(log.Lines().empty()) << log.Joined();
        return saved;
    }

    static constexpr Saved kBefore{1, 200};
    static constexpr Saved kAfter{2, 250};
    static constexpr Saved kReplay{1, 250};  // the reward is paid, the level is played again
};

TEST_F(VictorySaveFaultsTest, AVictoryStoresTheRewardThenTheNextLevel) {
    OpenTheGame();
    if (HasFatalFailure()) return;
    storage::testing_hooks::CountFileSteps();
    GameStatesManager::Instance->CallVictory();
    FinishSaves();
    const auto steps = storage::testing_hooks::FileSteps();
    storage::testing_hooks::ClearFileFaults();
    EXPECT_EQ(OnDisk(), kAfter);
    EXPECT_LE(steps.size(), static_cast<size_t>(kMostVictorySteps));
    // The player's record is renamed into place before the preferences are.
    size_t player = steps.size(), prefs = steps.size();
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].rfind("rename", 0) != 0) continue;
        if (steps[i].find("Saved Player Data.json") != std::string::npos) player = std::min(player, i);
        if (steps[i].find("prefs.json") != std::string::npos) prefs = std::min(prefs, i);
    }
    EXPECT_LT(player, prefs);
    EXPECT_LT(prefs, steps.size());
    // One batch: the folder is synced once for both renames.
    EXPECT_EQ(std::count_if(steps.begin(), steps.end(), [](const std::string& s) { return s.rfind("sync-folder", 0) == 0; }), 1);
}

class VictoryStruckAtAStep : public VictorySaveFaultsTest,
                             public ::testing::WithParamInterface<std::tuple<FaultMode, int>> {};

TEST_P(VictoryStruckAtAStep, LeavesTheGameBeforeOrAfterItOrTheRewardPaid) {
    const auto [mode, step] = GetParam();
    OpenTheGame();
    if (HasFatalFailure()) return;
    storage::testing_hooks::InjectFileFault(static_cast<size_t>(step), mode, EIO);
    {
        ScopedLogCapture log;  // the failure's own log lines
        GameStatesManager::Instance->CallVictory();
        FinishSaves();
    }
    const auto steps = storage::testing_hooks::FileSteps();
    storage::testing_hooks::ClearFileFaults();
    const std::string where = static_cast<size_t>(step) <= steps.size() ? steps[static_cast<size_t>(step) - 1]
                                                                          : "after the last step";
    const Saved saved = OnDisk();
    EXPECT_TRUE(saved == kBefore || saved == kAfter || saved == kReplay) << where << ": " << saved;
    // The run goes on (an error is not a kill): its level number is the next one in memory.
    if (mode != FaultMode::FailOnce) return;
    EXPECT_EQ(LevelManager::Instance->CurrentLevel(), 2) << where;
    // Another preference saved next carries the next level too: held back behind a failed
    // reward, it waits for the reward, and once the reward is saved again both are there.
    Prefs::SetInt("SomeSetting", 3);
    const Saved meanwhile = OnDisk();
    EXPECT_TRUE(meanwhile == kBefore || meanwhile == kAfter || meanwhile == kReplay) << where << ": " << meanwhile;
    ASSERT_TRUE(GameProgressManager::Instance->SavePlayerData()) << where;
    EXPECT_EQ(OnDisk(), kAfter) << where;
    EXPECT_EQ(storage::PrefStore(folder.File("prefs.json")).Get("SomeSetting"), 3) << where;
}

INSTANTIATE_TEST_SUITE_P(EveryStep, VictoryStruckAtAStep,
                         ::testing::Combine(::testing::Values(FaultMode::FailOnce, FaultMode::StopFromThere),
                                            ::testing::Range(1, kMostVictorySteps + 1)),
                         [](const ::testing::TestParamInfo<std::tuple<FaultMode, int>>& p) {
                             return std::string(std::get<0>(p.param) == FaultMode::FailOnce ? "Fails" : "Killed") +
                                    "AtStep" + std::to_string(std::get<1>(p.param));
                         });

}  // namespace
}  // namespace rollway
