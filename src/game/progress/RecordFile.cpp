/*
 * Loading leaves marks that decide what Save may do: _keepAsItIs makes it refuse, and
 * _repairedFrom makes it copy the loaded text aside first. Read comes first, then at most one of
 * the two reports on its text, then any number of saves.
 */
#include "game/progress/RecordFile.h"

#include "platform/Files.h"
#include "platform/Log.h"

namespace rollway {

std::optional<std::string> RecordFile::Read() {
    FileRead read = ReadFile(_path);
    if (read.status == FileRead::Status::Read) return std::move(read.text);
    if (read.status == FileRead::Status::Failed) {
        _keepAsItIs = true;
        Log("Saved progress in \"" + _path + "\" cannot be read (" + read.error +
            "); it is kept as it is, the game starts from defaults and does not save over it this run");
    }
    // A missing file also ends here, but without setting _keepAsItIs, so a later Save can create
    // it.
    return std::nullopt;
}

void RecordFile::SetAsideUnparseable(const std::string& whyNot) {
    std::optional<std::string> kept = KeepCorruptCopy(_path);
    // Left in place, it must not be saved over either.
    _keepAsItIs = !kept;
    Log("Saved progress in \"" + _path + "\" cannot be parsed" + (whyNot.empty() ? "" : " (" + whyNot + ")") + "; " +
        (kept ? "kept as \"" + *kept + "\" and starting from defaults"
              : std::string("left in place, starting from defaults and not saving over it this run")));
}

void RecordFile::Repaired(const std::string& text, const std::vector<std::string>& repairs) {
    _repairedFrom = text;
    std::string what;
    for (const std::string& repair : repairs) what += (what.empty() ? "" : "; ") + repair;
    Log("Saved progress in \"" + _path + "\" was repaired on loading (" + what +
        "); the file as it was is kept aside before it is saved over");
}

bool RecordFile::Save(const std::string& text) {
    if (_keepAsItIs) return false;
    if (_repairedFrom) {
        // Without its copy the original would be lost: try again at the next save.
        if (!KeepCopyBeforeRepair(_path, *_repairedFrom)) return false;
        // Once the copy exists it is not made again. If the replacement below fails, the next save
        // goes straight to another try at replacing.
        _repairedFrom.reset();
    }
    return ReplaceFileAtomically(_path, text);
}

}  // namespace rollway
