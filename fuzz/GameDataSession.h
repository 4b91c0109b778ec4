#pragma once
// The game's data files, copied once per process into a scratch folder, with one file at
// a time replaced by the fuzzer's bytes; scenes are loaded from the copy the way the
// program loads them, with every engine system and the game's components. Each input
// starts from the pristine copy, a fresh world and a fresh data folder.
#include <map>
#include <string>
#include <string_view>

#include "ScratchFolder.h"

namespace rollway::fuzz {

class GameDataSession {
public:
    static GameDataSession& Get();

    // Puts the bytes in place of (or as) a data file, for this input only.
    void Replace(const std::string& relative, std::string_view bytes);
    // Loads a scene file of the copy as the only scene of the build, then runs frames;
    // restores every replaced file afterwards.
    void PlayScene(const std::string& sceneFile, int frames);
    std::string ContentFile(const std::string& relative) const { return content_.File(relative); }

private:
    GameDataSession();
    void RestoreReplaced();

    ScratchFolder content_{"content"};
    ScratchFolder saves_{"data"};
    std::map<std::string, std::string> originals_;  // "" for a file that was not there
};

}  // namespace rollway::fuzz
