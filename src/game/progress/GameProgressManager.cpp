/*
 * Holds the player and tutorial records in memory and mirrors them to JSON files. Awake loads
 * both; money writes change only the record in memory, so a save call must follow to keep them.
 */
#include "game/progress/GameProgressManager.h"

#include <utility>
#include <vector>

#include "platform/Files.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"

namespace rollway {

void GameProgressManager::Awake() {
    if (Instance && Instance.Get() != this) {
        // A second instance stops before its files are set or loaded, and the flag makes its save
        // calls return false, so it cannot overwrite the first one's records.
        _inert = true;
        return;
    }
    Instance = this;
    DontDestroyOnLoad(Object());
    _playerFile = RecordFile(PathInData(std::string(SAVE_PLAYER_DATA_FILE_NAME) + ".json"));
    _tutorialFile = RecordFile(PathInData(std::string(SAVE_TUTORIAL_DATA_FILE_NAME) + ".json"));
    _hasPlayerSave = LoadRecord(_playerFile, _playerData);
    _hasTutorialSave = LoadRecord(_tutorialFile, _tutorialData);
}

namespace {

// Money below zero (an edited file) is taken as zero, like a member of the wrong type.
void Repair(JsonPlayerData& record, std::vector<std::string>& repairs) {
    for (auto [name, value] : {std::pair<const char*, int*>{"CurrentMoney", &record.CurrentMoney},
                               std::pair<const char*, int*>{"LastMoney", &record.LastMoney}}) {
        if (*value < 0) {
            // Noted before the value is zeroed, so the message carries the old number.
            repairs.push_back(std::string(name) + ": " + std::to_string(*value) + " is below zero");
            *value = 0;
        }
    }
}
// Lets LoadRecord call Repair for either record type.
void Repair(JsonTutorialData&, std::vector<std::string>&) {}

}  // namespace

template <class Record>
bool GameProgressManager::LoadRecord(RecordFile& file, Record& record) {
    // Defaults go in first and parsing fills a separate object, so a missing or unparseable file
    // leaves the record at its defaults, not half filled.
    record = Record{};
    std::optional<std::string> text = file.Read();
    if (!text) return false;
    Record loaded;
    std::vector<std::string> repairs;
    std::string whyNot;
    if (!FromJsonText(*text, loaded, repairs, &whyNot)) {
        file.SetAsideUnparseable(whyNot);
        return false;
    }
    Repair(loaded, repairs);
    record = loaded;
    if (!repairs.empty()) file.Repaired(*text, repairs);
    return true;
}

void GameProgressManager::WriteMoney(int value, bool markAsAccrued) {
    _playerData.CurrentMoney = value;
    // With 100 shown and an unmarked reward of 40, CurrentMoney is 140 and LastMoney stays 100;
    // MarkMoneyAccrued later brings both to 140.
    if (markAsAccrued) _playerData.LastMoney = value;
    _playerData.MoneyAccrued = markAsAccrued;
}

void GameProgressManager::MarkMoneyAccrued() {
    _playerData.MoneyAccrued = true;
    _playerData.LastMoney = _playerData.CurrentMoney;
}

bool GameProgressManager::SavePlayerData() {
    if (_inert) return false;
    _playerDataOnDisk = _playerFile.Save(ToJsonText(_playerData));
    // Set even when the write failed, since the record in memory is now the player's; the result
    // on disk is kept apart in _playerDataOnDisk.
    _hasPlayerSave = true;
    return _playerDataOnDisk;
}

bool GameProgressManager::SaveTutorailData() {
    if (_inert) return false;
    const bool saved = _tutorialFile.Save(ToJsonText(_tutorialData));
    _hasTutorialSave = true;
    return saved;
}

}  // namespace rollway
