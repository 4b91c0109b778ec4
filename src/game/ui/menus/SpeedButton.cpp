#include "game/ui/menus/SpeedButton.h"

#include <algorithm>
#include <iterator>

#include "game/core/GameStatesManager.h"
#include "game/core/TimescaleManager.h"
#include "game/ui/presentation/InterfacePictures.h"
#include "platform/Files.h"
#include "platform/Prefs.h"

namespace rollway {

void SpeedButton::Start() {
    InterfacePictures::EnsureRegistered();  // the chevrons
    _fastestStep = std::clamp(_fastestStep, 1, static_cast<int>(std::size(InterfacePictures::kSpeeds)));
    if (GameStatesManager* hub = GameStatesManager::Instance.Get()) {
        _startSpawn = hub->StartSpawnEnemies.Subscribe([this] { OnStartSpawnEnemies(); });
        _victory = hub->Victory.Subscribe([this] { OnLevelEnd(); });
        _defeat = hub->Defeat.Subscribe([this] { OnLevelEnd(); });
    }
}

void SpeedButton::OnDestroy() {
    _startSpawn.Disconnect();
    _victory.Disconnect();
    _defeat.Disconnect();
}

int SpeedButton::StoredStep() const {
    const int stored = Prefs::GetInt(PREFS_KEY_NAME, 1);
    return stored >= 1 && stored <= _fastestStep ? stored : 1;
}

void SpeedButton::NextSpeed() {
    const TimescaleManager* timescale = TimescaleManager::Instance.Get();
    // A press that lands as the wave ends or the pause comes in changes nothing.
    if (!_waveRunning || (timescale && timescale->Paused())) return;
    const int step = _step % _fastestStep + 1;
    {
        SaveBatch saves;  // a press during the wave must not wait for the disk
        Prefs::SetInt(PREFS_KEY_NAME, step);
    }
    Apply(step);
}

void SpeedButton::OnPause() { Show(false); }

// The time scale itself comes back with the unpause (the chosen speed is the one in force).
void SpeedButton::OnUnpause() { Show(_waveRunning); }

void SpeedButton::OnStartSpawnEnemies() {
    _waveRunning = true;
    Apply(StoredStep());
    Show(true);
}

void SpeedButton::OnLevelEnd() {
    _waveRunning = false;
    Show(false);
    Apply(1);
}

void SpeedButton::Apply(int step) {
    _step = step;
    if (TimescaleManager* timescale = TimescaleManager::Instance.Get())
        timescale->SetChosenSpeed(timescale->_defaultSpeed * static_cast<float>(step));
    if (Text* label = _label.Get()) label->SetText("x" + std::to_string(step));
    if (Image* icon = _icon.Get()) icon->SetPicture(InterfacePictures::kSpeeds[step - 1]);
}

void SpeedButton::Show(bool show) {
    if (AppearController* appearer = _appearer.Get()) {
        if (show) appearer->Enable(0.0f);
        else appearer->Disable(0.0f);
    }
}

}  // namespace rollway
