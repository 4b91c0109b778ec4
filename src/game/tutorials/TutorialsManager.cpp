/*
 * Chooses which hints a level shows and records the tutorials that are passed. Start copies the
 * saved record into _tutorialData and subscribes to the level's events, whose handlers show and
 * hide the hints. The Complete methods end a tutorial, mark it in the copy and write the copy back
 * through StoreProgress. The tower switch hint also sets DrawingBlocked, which outlasts rerolls
 * until CompleteTowerSwitchTutorial clears it.
 */
#include "game/tutorials/TutorialsManager.h"

#include <algorithm>
#include <climits>

#include "game/core/GameStatesManager.h"
#include "game/core/LevelManager.h"
#include "game/dice/TowersSpawner.h"
#include "game/progress/GameProgressManager.h"
#include "platform/Files.h"

namespace rollway {

// A hint left blocking when the last level ended must not block drawing in this one.
TutorialsManager::TutorialsManager() { DrawingBlocked = false; }

void TutorialsManager::Awake() {
    Instance = this;
    _showingFailedDrawMessage.emplace(this, [this] { return ShowingFailedDrawMessage(); });
    _towersSpawner = FindObjectOfType<TowersSpawner>(true);
}

void TutorialsManager::Start() {
    // Without a progress manager the default record is used, and StoreProgress later saves
    // nothing.
    if (const GameProgressManager* progress = GameProgressManager::Instance.Get())
        _tutorialData = progress->TutorialData();
    if (GameStatesManager* hub = GameStatesManager::Instance.Get()) {
        _towersRollingStarted = hub->TowersRollingStarted.Subscribe([this] { OnTowersRollingStarted(); });
        _towersSpawned = hub->TowersSpawned.Subscribe([this] { OnTowersSpawned(); });
        _beginDrawPath = hub->BeginDrawPath.Subscribe([this] { OnBeginDrawPath(); });
        _towersReroll = hub->TowersReroll.Subscribe([this] { OnTowersReroll(); });
        _pathDrawingFailed = hub->PathDrawingFailed.Subscribe([this] { OnPathDrawingFailed(); });
    }
    // The tapping hand greets every level, whatever the record says.
    if (TutorialShowingWithDisappear* hand = _firstTapTutorial.Get()) {
        hand->Initialize();
        hand->StartShowing();
    }
    const LevelManager* levels = LevelManager::Instance.Get();
    if (levels && levels->CurrentLevel() == 1)
        if (AppearController* title = _firstTapTitleAppearer.Get())
            if (RectTransform* rect = title->GetComponent<RectTransform>()) rect->_anchoredPosition = _1LevelPosition;
}

void TutorialsManager::OnDisable() {
    _towersRollingStarted.Disconnect();
    _towersSpawned.Disconnect();
    _beginDrawPath.Disconnect();
    _towersReroll.Disconnect();
    _pathDrawingFailed.Disconnect();
}

void TutorialsManager::OnTowersRollingStarted() {
    if (TutorialShowingWithDisappear* hand = _firstTapTutorial.Get()) hand->StopShowing();
    if (AppearController* title = _firstTapTitleAppearer.Get()) title->Disable();
}

// Shows at most one hint per call: the drawing hint until FirstDrawPassed is set, and after that
// the switch hint, if the level has a second tier of kinds.
void TutorialsManager::OnTowersSpawned() {
    if (!_tutorialData.FirstDrawPassed) {
        ShowTitle(_firstDrawHint);
        if (AppearController* animation = _firstDrawAnimationAppearer.Get()) animation->Enable();
        return;
    }
    const LevelManager* levels = LevelManager::Instance.Get();
    // The activated flag keeps a repeated event from showing the hint again; OnTowersReroll clears
    // it so that the next spawn can.
    if (_tutorialData.FirstTowerSwitchPassed || !levels || _firstTowerSwitchTutorialActivated) return;
    if (!SecondTierOfKindsOpen(levels->CurrentLevel())) return;

    ShowTitle(_towerSwitchHint);
    if (TowerClickTutorial* pointers = _towerSwitchTutorial.Get()) {
        // Without a spawner the pointer goes over the world origin, and drawing is blocked all the
        // same.
        const TowersSpawner* spawner = _towersSpawner.Get();
        pointers->StartShowing(spawner ? spawner->GetRandomSpawnedTowerPosition() : Vector3{});
    }
    _firstTowerSwitchTutorialActivated = true;
    DrawingBlocked = true;
}

bool TutorialsManager::SecondTierOfKindsOpen(int levelNumber) const {
    const TowersDatasPreset* towers = _towersData.Get();
    if (!towers || towers->Towers.empty()) return false;
    // The first tier is the kinds of the lowest unlock level; a second is open when some
    // kind unlocks later than that but no later than this level.
    int firstTier = INT_MAX;
    for (const TowerData& kind : towers->Towers) firstTier = std::min(firstTier, kind.UnlockLevel);
    // With unlock levels 1, 1, 4 and 7 the first tier is 1, so levels 1 to 3 give false and level
    // 4 onwards gives true. If all kinds unlock together, no level has a second tier.
    return std::any_of(towers->Towers.begin(), towers->Towers.end(), [&](const TowerData& kind) {
        return kind.UnlockLevel > firstTier && kind.UnlockLevel <= levelNumber;
    });
}

void TutorialsManager::OnBeginDrawPath() {
    // The title stays until the first road is drawn; only the animation goes.
    if (AppearController* animation = _firstDrawAnimationAppearer.Get()) animation->Disable();
}

void TutorialsManager::OnTowersReroll() {
    // Drawing stays blocked: the next roll brings the switch hint back at another tower.
    HideTitle();
    if (TowerClickTutorial* pointers = _towerSwitchTutorial.Get()) pointers->StopShowingAll();
    // Until the next spawn sets this again, CompleteTowerSwitchTutorial returns at once and so
    // cannot lift the block between rolls.
    _firstTowerSwitchTutorialActivated = false;
}

void TutorialsManager::OnPathDrawingFailed() {
    if (_showingFailedDrawMessage) _showingFailedDrawMessage->Start();
}

// Borrows the same title as the other hints, so its text replaces whatever hint was showing.
Routine TutorialsManager::ShowingFailedDrawMessage() {
    ShowTitle(_failedDrawHint);
    co_await WaitSeconds(_drawFailedMessageShowingDuration);
    HideTitle();
}

void TutorialsManager::CompleteFirstDrawTutorial() {
    // Makes repeated calls harmless to the title, which may by then show another hint, and spares
    // a second save.
    if (_tutorialData.FirstDrawPassed) return;
    HideTitle();
    _tutorialData.FirstDrawPassed = true;
    StoreProgress();
}

void TutorialsManager::CompleteTowerSwitchTutorial() {
    // A call while the hint is not active neither marks the tutorial as passed nor touches
    // DrawingBlocked.
    if (!_firstTowerSwitchTutorialActivated) return;
    HideTitle();
    if (TowerClickTutorial* pointers = _towerSwitchTutorial.Get()) pointers->StopShowingAll();
    _tutorialData.FirstTowerSwitchPassed = true;
    StoreProgress();
    _firstTowerSwitchTutorialActivated = false;
    DrawingBlocked = false;
}

void TutorialsManager::ShowTowerSkillTutorial(const Vector3& towerPosition) {
    // Nothing in this class clears the flag, so the title and pointer come up once per manager
    // object, even after the tutorial is completed.
    if (_firstTowerSkillTutorialActivated) return;
    _firstTowerSkillTutorialActivated = true;
    ShowTitle(_towerSkillHint);
    if (TowerClickTutorial* pointers = _towerSkillTutorial.Get()) pointers->StartShowing(towerPosition);
}

void TutorialsManager::CompleteTowerSkillTutorial() {
    if (!_firstTowerSkillTutorialActivated) return;
    HideTitle();
    if (TowerClickTutorial* pointers = _towerSkillTutorial.Get()) pointers->StopShowingAll();
    _tutorialData.FirstTowerSkillPassed = true;
    StoreProgress();
}

// Shows a pointer with no title and no change to the record; the caller keeps the result to hide
// it later. It comes from the same list as the skill tutorial's pointer, so
// CompleteTowerSkillTutorial hides it too.
SkillHintPointer* TutorialsManager::GetSkillHint(const Vector3& towerPosition) {
    TowerClickTutorial* pointers = _towerSkillTutorial.Get();
    return pointers ? pointers->StartShowing(towerPosition) : nullptr;
}

void TutorialsManager::ShowTitle(const std::string& text) {
    if (Text* title = _titleText.Get()) title->SetText(text);
    if (AppearController* appearer = _titleAppearer.Get()) appearer->Enable();
}

// Hiding uses a different controller from the one ShowTitle enables, so both have to be set for
// the title to come and go.
void TutorialsManager::HideTitle() {
    if (AppearController* disappearer = _titleDisappearer.Get()) disappearer->Disable();
}

void TutorialsManager::StoreProgress() {
    GameProgressManager* progress = GameProgressManager::Instance.Get();
    if (!progress) return;
    // The whole copy is handed over, not just the changed flag, and this must come before the save
    // for the new flag to be in it.
    progress->SetTutorialData(_tutorialData);
    SaveBatch saves;  // written off the frame, which may be the one a finger lifts in
    progress->SaveTutorailData();
}

}  // namespace rollway
