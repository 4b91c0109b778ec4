#include "game/economy/UpgradeManager.h"

#include "game/core/GameStatesManager.h"
#include "game/core/LevelManager.h"
#include "game/economy/PlayerHitPoints.h"
#include "game/economy/PlayerMoney.h"
#include "game/economy/TowerDamage.h"
#include "game/progress/GameProgressManager.h"
#include "game/terrain/ClipCostHandler.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/RunReport.h"

namespace rollway {

void UpgradeManager::Awake() { Instance = this; }

void UpgradeManager::Start() {
    _playerMoney = FindObjectOfType<PlayerMoney>();
    _playerHitPoints = FindObjectOfType<PlayerHitPoints>();
    _paintCost = FindObjectOfType<ClipCostHandler>();
    if (!_playerMoney) LogError("UpgradeManager '" + Object().Path() + "': the scene has no PlayerMoney; nothing can be bought");
    if (GameStatesManager* hub = GameStatesManager::Instance.Get())
        _towersRollingStarted = hub->TowersRollingStarted.Subscribe([this] { OnTowersRollingStarted(); });
    InitStats();
    // The first level teaches the game itself; upgrades come from the second on.
    if (LevelManager* levels = LevelManager::Instance.Get(); levels && levels->CurrentLevel() == 1)
        for (const Ref<UpgradeElement>& element : {_health, _pathLength, _towerDamage})
            if (UpgradeElement* e = element.Get()) e->Object().SetActive(false);
}

void UpgradeManager::OnDestroy() { _towersRollingStarted.Disconnect(); }

void UpgradeManager::InitStats() {
    SaveBatch saves;  // the player's file is written off the level's first frame
    GameProgressManager* progress = GameProgressManager::Instance.Get();
    PlayerMoney* money = _playerMoney.Get();

    JsonPlayerData record;
    if (progress && progress->HasPlayerSave()) {
        record = progress->PlayerData();
    } else {
        record.CurrentMoney = money ? money->GetStartValue() : 0;
    }
    if (progress) progress->AssignPlayerData(record);

    if (money) {
        money->InitValue(record.CurrentMoney);
        // Marks the money shown and saves, so a new player's file exists from now on.
        money->InitWallet(record.LastMoney);
    }
    if (UpgradeElement* health = _health.Get()) {
        health->Initialize(record.HitPointsGradeLevel);
        if (PlayerHitPoints* hp = _playerHitPoints.Get(); hp && health->HasLadder()) hp->InitValue(health->Value());
    }
    if (UpgradeElement* pathLength = _pathLength.Get()) {
        pathLength->Initialize(record.DrawPointsGradeLevel);
        if (ClipCostHandler* budget = _paintCost.Get(); budget && pathLength->HasLadder())
            budget->InitValue(pathLength->Value());
    }
    if (UpgradeElement* towerDamage = _towerDamage.Get()) {
        towerDamage->Initialize(record.TowerDamageGradeLevel);
        _towerDamageValues.clear();
        if (towerDamage->HasLadder())
            for (const Grade& g : towerDamage->_preset->Grades) _towerDamageValues.push_back(g.Value);
    }
    MarkElementsIfMoneyNotEnough();
}

void UpgradeManager::UpgradeStat(PlayerStat* stat, UpgradeElement* element) {
    // A button still clickable while its element slides away, or one left on at the final
    // grade, sells nothing: the money is only taken for a grade that is handed over.
    if (!element || !element->Active() || element->UpgradedToFinal()) return;
    PlayerMoney* money = _playerMoney.Get();
    if (!money || money->Value() < element->UpgradePrice()) return;
    money->SubtractMoney(element->UpgradePrice());
    element->Upgrade();
    if (stat) stat->InitValue(element->Value());
    MarkElementsIfMoneyNotEnough();
}

void UpgradeManager::UpgradeHealth() {
    SaveBatch saves;  // a press must not wait for the disk
    UpgradeStat(_playerHitPoints.Get(), _health.Get());
    if (GameProgressManager* progress = GameProgressManager::Instance.Get()) {
        if (const UpgradeElement* e = _health.Get()) progress->WritePlayerHitPointsGradeIndex(e->Level());
        progress->SavePlayerData();
    }
}

void UpgradeManager::UpgradePathLength() {
    SaveBatch saves;  // a press must not wait for the disk
    UpgradeStat(_paintCost.Get(), _pathLength.Get());
    if (GameProgressManager* progress = GameProgressManager::Instance.Get()) {
        if (const UpgradeElement* e = _pathLength.Get()) progress->WriteDrawPointsGradeIndex(e->Level());
        progress->SavePlayerData();
    }
}

void UpgradeManager::UpgradeTowerDamage() {
    SaveBatch saves;  // a press must not wait for the disk
    UpgradeStat(nullptr, _towerDamage.Get());
    if (GameProgressManager* progress = GameProgressManager::Instance.Get()) {
        if (const UpgradeElement* e = _towerDamage.Get()) progress->WriteTowerDamageGradeIndex(e->Level());
        progress->SavePlayerData();
    }
}

void UpgradeManager::MarkElementsIfMoneyNotEnough() {
    const PlayerMoney* money = _playerMoney.Get();
    if (!money) return;
    for (const Ref<UpgradeElement>& element : {_health, _pathLength, _towerDamage}) {
        UpgradeElement* e = element.Get();
        if (!e || e->UpgradedToFinal()) continue;
        e->MarkAsBlocked(money->Value() < e->UpgradePrice());
    }
}

void UpgradeManager::OnTowersRollingStarted() {
    // The grades the level is played with: hit points, drawing budget, tower damage.
    RunReport::SetLevelEmptyArray("upgrades");
    for (const Ref<UpgradeElement>& element : {_health, _pathLength, _towerDamage}) {
        UpgradeElement* e = element.Get();
        RunReport::AppendLevelInt("upgrades", e ? e->Level() : 0);
        if (e) e->Hide();
    }
}

float UpgradeManager::TowerDamageFactor() const {
    const UpgradeElement* e = _towerDamage.Get();
    return e ? rollway::TowerDamageFactor(_towerDamageValues, e->Level()) : 1.0f;
}

}  // namespace rollway
