#include "game/progress/GameProgressManager.h"

#include "platform/Files.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"

namespace rollway {

void GameProgressManager::Awake() {
    if (Instance && Instance.Get() != this) {
        _inert = true;
        return;
    }
    Instance = this;
    DontDestroyOnLoad(Object());
    _savePlayerDataPath = PathInData(std::string(SAVE_PLAYER_DATA_FILE_NAME) + ".json");
    _saveTutorialDataPath = PathInData(std::string(SAVE_TUTORIAL_DATA_FILE_NAME) + ".json");
    _hasPlayerSave = LoadRecord(_savePlayerDataPath, _playerData);
    _hasTutorialSave = LoadRecord(_saveTutorialDataPath, _tutorialData);
}

template <class Record>
bool GameProgressManager::LoadRecord(const std::string& path, Record& record) {
    if (!FileExists(path)) return false;
    auto text = ReadWholeFile(path);
    Record loaded;
    std::string whyNot;
    if (text && FromJsonText(*text, loaded, &whyNot)) {
        record = loaded;
        return true;
    }
    // Never overwrite a file we cannot read: keep it aside and start from the defaults.
    auto kept = KeepCorruptCopy(path);
    Log("Saved progress in \"" + path + "\" cannot be read" + (whyNot.empty() ? "" : " (" + whyNot + ")") +
        "; kept as \"" + kept.value_or("?") + "\" and starting from defaults");
    record = Record{};
    return false;
}

void GameProgressManager::WriteMoney(int value, bool markAsAccrued) {
    _playerData.CurrentMoney = value;
    if (markAsAccrued) _playerData.LastMoney = value;
    _playerData.MoneyAccrued = markAsAccrued;
}

void GameProgressManager::MarkMoneyAccrued() {
    _playerData.MoneyAccrued = true;
    _playerData.LastMoney = _playerData.CurrentMoney;
}

void GameProgressManager::SavePlayerData() {
    if (_inert) return;
    ReplaceFileAtomically(_savePlayerDataPath, ToJsonText(_playerData));
    _hasPlayerSave = true;
}

void GameProgressManager::SaveTutorailData() {
    if (_inert) return;
    ReplaceFileAtomically(_saveTutorialDataPath, ToJsonText(_tutorialData));
    _hasTutorialSave = true;
}

}  // namespace rollway
