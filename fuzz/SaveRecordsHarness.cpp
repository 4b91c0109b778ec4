// Both save files hold the input; the progress store loads them as it does at start.
// Whatever it loaded must save and load back to the same record.
#include <string>

#include "FuzzCheck.h"
#include "Harnesses.h"
#include "ScratchFolder.h"
#include "engine/scene/World.h"
#include "game/progress/GameProgressManager.h"
#include "platform/Files.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"

namespace rollway::fuzz {
namespace {

template <class Record>
void CheckSavedCopyReadsBack(const std::string& path, Record held) {
    std::optional<std::string> saved = ReadWholeFile(path);
    ROLLWAY_FUZZ_CHECK(saved.has_value(), "the saved record was written");
    Record reread;
    ROLLWAY_FUZZ_CHECK(FromJsonText(*saved, reread), "the saved record reads as JSON");
    ROLLWAY_FUZZ_CHECK(ToJsonText(reread) == ToJsonText(held), "the saved record reads back the same");
}

}  // namespace

int SaveRecords(const uint8_t* data, size_t size) {
    static ScratchFolder folder("saves");
    folder.ResetAsDataFolder();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    WriteBytes(folder.File("Saved Player Data.json"), bytes);
    WriteBytes(folder.File("Saved Tutorial Data.json"), bytes);
    ScopedLogCapture quiet;  // a damaged file is logged; thousands of inputs need not be
    World world;
    GameProgressManager& progress = CreateObject("Progress").AddComponent<GameProgressManager>();
    progress.SavePlayerData();
    progress.SaveTutorailData();
    CheckSavedCopyReadsBack(progress.PlayerDataPath(), progress.PlayerData());
    CheckSavedCopyReadsBack(progress.TutorialDataPath(), progress.TutorialData());
    return 0;
}

}  // namespace rollway::fuzz
