#pragma once
// Keeps the player and tutorial records for the whole run, loads them from their files
// when created and writes a file whenever a user asks it to save. The first store
// created wins; later ones (every level scene brings one) stay inert.
#include <string>

#include "game/core/StartupOrder.h"
#include "game/progress/JsonPlayerData.h"
#include "game/progress/RecordFile.h"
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
    // Write the record over its file; true once it is on disk. A failed save is logged and
    // the record lives on in memory. A file that was there but could not be read is never
    // saved over in this run (see RecordFile).
    bool SavePlayerData();
    bool SaveTutorailData();
    // Whether the last save of the player record reached the disk (true before any save):
    // the level number is only stored ahead of the reward when this holds.
    bool PlayerDataOnDisk() const { return _playerDataOnDisk; }

    const std::string& PlayerDataPath() const { return _playerFile.Path(); }
    const std::string& TutorialDataPath() const { return _tutorialFile.Path(); }

private:
    // Reads a record from its file; true when the record came from it.
    template <class Record>
    bool LoadRecord(RecordFile& file, Record& record);

    bool _inert = false;
    bool _hasPlayerSave = false;
    bool _hasTutorialSave = false;
    bool _playerDataOnDisk = true;
    RecordFile _playerFile;
    RecordFile _tutorialFile;
    JsonPlayerData _playerData;
    JsonTutorialData _tutorialData;
};

}  // namespace rollway
