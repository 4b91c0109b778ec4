#include "game/ui/hud/LevelTitle.h"

#include "game/core/GameStatesManager.h"
#include "game/core/LevelManager.h"

namespace rollway {

void LevelTitle::Start() {
    if (GameStatesManager* hub = GameStatesManager::Instance.Get())
        _rollingStarted = hub->TowersRollingStarted.Subscribe([this] { OnTowersRollingStarted(); });
    // Without a level manager (a level scene run on its own) the designer's text stays.
    if (const LevelManager* levels = LevelManager::Instance.Get())
        if (Text* title = _title.Get()) title->SetText(_prefix + " " + std::to_string(levels->CurrentLevel()));
}

void LevelTitle::OnDestroy() { _rollingStarted.Disconnect(); }

void LevelTitle::OnTowersRollingStarted() {
    if (AppearController* appearer = _appearer.Get()) appearer->Disable(0.0f);
}

}  // namespace rollway
