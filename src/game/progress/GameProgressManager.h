#pragma once
// Keeps the player and tutorial records for the whole run, loads them from their files
// when created and writes a file whenever a user asks it to save. The first store
// created wins; later ones (every level scene brings one) stay inert.
#include <string>

#include "game/core/StartupOrder.h"
#include "game/progress/JsonPlayerData.h"
#include "platform/Ref.h"

namespace rollway {

class GameProgressManager : public CustomBehaviour {
    ROLLWAY_COMPONENT(GameProgressManager)
    static inline Ref<GameProgressManager> Instance;
    static constexpr const char* SAVE_PLAYER_DATA_FILE_NAME = "Saved Player Data";
    static constexpr const char* SAVE_TUTORIAL_DATA_FILE_NAME = "Saved Tutorial Data";

    void Awake() override;

    bool HasPlayerSave() const { return _hasPlayerSave; }
    bool HasTutorialSave() const { return _hasTutorialSave; }
    JsonPlayerData PlayerData() const { return _playerData; }
    JsonTutorialData TutorialData() const { return _tutorialData; }
    void SetTutorialData(const JsonTutorialData& data) { _tutorialData = data; }

    void AssignPlayerData(const JsonPlayerData& playerData) { _playerData = playerData; }
    void WriteMoney(int value, bool markAsAccrued);
    void MarkMoneyAccrued();
    void WritePlayerHitPointsGradeIndex(int index) { _playerData.HitPointsGradeLevel = index; }
    void WriteDrawPointsGradeIndex(int index) { _playerData.DrawPointsGradeLevel = index; }
    void WriteTowerDamageGradeIndex(int index) { _playerData.TowerDamageGradeLevel = index; }
    void SavePlayerData();
    void SaveTutorailData();

    const std::string& PlayerDataPath() const { return _savePlayerDataPath; }
    const std::string& TutorialDataPath() const { return _saveTutorialDataPath; }

private:
    template <class Record>
    bool LoadRecord(const std::string& path, Record& record);

    bool _inert = false;
    bool _hasPlayerSave = false;
    bool _hasTutorialSave = false;
    std::string _savePlayerDataPath;
    std::string _saveTutorialDataPath;
    JsonPlayerData _playerData;
    JsonTutorialData _tutorialData;
};

}  // namespace rollway
