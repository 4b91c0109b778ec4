#pragma once
// The level scenes with their hints, as a player meets them: the tutorial record written
// before the game starts, the game opened at a stored level (through the start-up scene,
// whose level manager decides the level) or a level scene opened on its own, and what the
// hints show read back from the scene.
#include <optional>
#include <string>

#include "game/core/LevelManager.h"
#include "game/dice/TowersSpawner.h"
#include "game/progress/GameProgressManager.h"
#include "game/progress/JsonPlayerData.h"
#include "game/terrain/ClipCostHandler.h"
#include "game/tutorials/TutorialsManager.h"
#include "platform/Files.h"
#include "platform/JsonRecord.h"
#include "platform/Prefs.h"
#include "support/LevelSession.h"

namespace rollway::tutorialskit {

inline constexpr const char* kRecordFile = "Saved Tutorial Data.json";

class TutorialsSession : public testing_support::LevelSession {
protected:
    void WriteRecord(JsonTutorialData record) {
        ASSERT_TRUE(ReplaceFileAtomically(folder.File(kRecordFile), ToJsonText(record)));
    }
    std::optional<std::string> RecordText() const { return ReadWholeFile(folder.File(kRecordFile)); }
    JsonTutorialData SavedRecord() const {
        JsonTutorialData record;
        const auto text = RecordText();
        EXPECT_TRUE(text.has_value()) << "no saved tutorial record";
        if (text) {
            EXPECT_TRUE(FromJsonText(*text, record));
        }
        return record;
    }

    // The program's start with the stored level number: the start-up scene's level
    // manager loads that level's scene.
    void OpenTheGameAt(int level, uint32_t seed) {
        InstallGame(seed);
        if (HasFatalFailure()) return;
        Prefs::SetInt(LevelManager::SAVE_LEVEL_KEY, level);
        ASSERT_TRUE(world.LoadSceneNow(0)) << loader.LastError();
        const size_t loads = world.ScenesLoaded().size();
        for (int i = 0; i < 10 && world.ScenesLoaded().size() == loads; ++i) Frame();
        ASSERT_GT(world.ScenesLoaded().size(), loads) << "no level scene was loaded";
        Frame(2);
    }

    TutorialsManager& Tutorials() { return *TutorialsManager::Instance; }
    SceneObject& Title() { return Tutorials()._titleText->GetTransform().Parent()->Object(); }
    // The title is up (or coming in) with this text.
    bool TitleShows(const std::string& text) {
        return Title().ActiveSelf() && Tutorials()._titleText->GetText() == text;
    }
    static int ShownPointers(const TowerClickTutorial& pointers) {
        int shown = 0;
        for (const auto& p : pointers.HintPointers()) shown += p->Activated() ? 1 : 0;
        return shown;
    }
    static Vector2 ScreenOfPointer(const SkillHintPointer& pointer) {
        return pointer.GetComponent<RectTransform>()->ScreenRectangle().Center();
    }
    // Where the player sees the tower stand.
    Vector2 ScreenOfTower(const Tower& tower) const { return ScreenOf(tower.GetTransform().Position()); }
    // A tap on the tower's body (which the tower catcher takes).
    Vector2 TapPointOf(const Tower& tower) const { return ScreenOf(tower.GetTransform().Position() + Vector3{0, 0.8f, 0}); }

    const std::vector<Ref<Tower>>& Towers() { return FindObjectOfType<TowersSpawner>()->Towers(); }
    // Whether a stroke down the left of the board carves (spends drawing points).
    bool StrokeCarves() {
        const ClipCostHandler* budget = FindObjectOfType<ClipCostHandler>();
        EXPECT_NE(budget, nullptr);
        if (!budget) return false;
        const float before = budget->CurrentPoints();
        Stroke({0.8f, 0.0f, 1.0f}, {0.8f, 0.0f, 3.0f});
        return budget->CurrentPoints() < before;
    }
    // Frames until the stage is reached, at most maxSeconds of game time.
    bool WaitForStage(LevelStages stage, float maxSeconds = 30.0f) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame) && GameStatesManager::Instance->Stage() != stage; ++i)
            Frame();
        return GameStatesManager::Instance->Stage() == stage;
    }
    void Seconds(float seconds) { Frame(static_cast<int>(seconds / kFrame + 0.5f)); }
};

}  // namespace rollway::tutorialskit
