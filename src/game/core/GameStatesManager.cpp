#include "game/core/GameStatesManager.h"

#include "game/core/LevelManager.h"
#include "game/services/SDKEvents.h"
#include "platform/Files.h"
#include "platform/RunReport.h"
#include "platform/SceneManager.h"

namespace rollway {

const char* LevelStageName(LevelStages stage) {
    switch (stage) {
        case LevelStages::LevelStart: return "LevelStart";
        case LevelStages::TowersRolling: return "TowersRolling";
        case LevelStages::TowersSpawned: return "TowersSpawned";
        case LevelStages::DrawingPath: return "DrawingPath";
        case LevelStages::RestoringFailedPath: return "RestoringFailedPath";
        case LevelStages::Defense: return "Defense";
        case LevelStages::Endgame: return "Endgame";
    }
    return "Unknown";
}

void GameStatesManager::Awake() {
    Instance = this;
    int level = LevelManager::Instance ? LevelManager::Instance->CurrentLevel() : 0;
    RunReport::BeginLevel(level, SceneManager::ActiveSceneIndex());
    RunReport::AppendLevelString("stages", LevelStageName(_stage));
}

void GameStatesManager::SetStage(LevelStages stage) {
    if (stage != _stage) RunReport::AppendLevelString("stages", LevelStageName(stage));
    _stage = stage;
}

int GameStatesManager::ReportedLevel() {
    return LevelManager::Instance ? LevelManager::Instance->CurrentLevel() : 0;
}

void GameStatesManager::CallTowersRollingStarted() {
    // The level's start event is written off the frame that throws the dice.
    SaveBatch saves;
    if (SDKEvents::Instance) SDKEvents::Instance->LevelStarted(ReportedLevel());
    SetStage(LevelStages::TowersRolling);
    TowersRollingStarted.Fire();
}

void GameStatesManager::CallTowersReroll() {
    SetStage(LevelStages::TowersRolling);
    TowersReroll.Fire();
}

void GameStatesManager::CallTowersSpawned() {
    SetStage(LevelStages::TowersSpawned);
    TowersSpawned.Fire();
}

void GameStatesManager::CallBeginDrawPath() {
    SetStage(LevelStages::DrawingPath);
    BeginDrawPath.Fire();
}

void GameStatesManager::CallFinishDrawPath() {
    SetStage(LevelStages::Defense);
    FinishDrawPath.Fire();
}

void GameStatesManager::CallPathDrawingFailed() {
    SetStage(LevelStages::RestoringFailedPath);
    PathDrawingFailed.Fire();
}

void GameStatesManager::CallFailedPathRestored() {
    SetStage(LevelStages::DrawingPath);
    FailedPathRestored.Fire();
}

void GameStatesManager::CallManuallyTerrainRestore() {
    SetStage(LevelStages::DrawingPath);
    ManuallyTerrainRestore.Fire();
}

void GameStatesManager::CallStartSpawnEnemies() {
    SetStage(LevelStages::Defense);
    StartSpawnEnemies.Fire();
}

void GameStatesManager::CallPlayerAttacked(int damage) { PlayerAttacked.Fire(damage); }

void GameStatesManager::CallVictory() {
    // The analytics line, the reward and the next level go to disk as one batch, in this
    // order, while the game goes on.
    SaveBatch saves;
    if (SDKEvents::Instance) SDKEvents::Instance->LevelEnded(ReportedLevel(), "win", true);
    RunReport::SetLevelString("result", "win");
    SetStage(LevelStages::Endgame);
    Victory.Fire();
    // The level is advanced after everyone has heard of the victory, so the reward the
    // money paid and saved is on disk before the next level is unlocked: a kill between
    // the two saves leaves the reward paid and this level to play again, never the next
    // level unlocked with its reward lost.
    if (LevelManager* levels = LevelManager::Instance.Get()) levels->SaveProgress();
}

void GameStatesManager::CallDefeat() {
    SaveBatch saves;
    if (SDKEvents::Instance) SDKEvents::Instance->LevelEnded(ReportedLevel(), "lose", false);
    RunReport::SetLevelString("result", "lose");
    SetStage(LevelStages::Endgame);
    Defeat.Fire();
}

}  // namespace rollway
