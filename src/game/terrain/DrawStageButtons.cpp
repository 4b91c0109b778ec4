/*
 * Shows and hides the start and redraw buttons as drawing proceeds, and turns their clicks into
 * game-state events. BeginDrawPath brings up the redraw button, and PathChecker brings up the
 * start button through EnableStartWaveButton. A click, a failed path or the start of spawning puts
 * both away.
 */
#include "game/terrain/DrawStageButtons.h"

#include "game/core/GameStatesManager.h"

namespace rollway {

void DrawStageButtons::Start() {
    if (GameStatesManager* hub = GameStatesManager::Instance.Get()) {
        _onPathDrawingFailed = hub->PathDrawingFailed.Subscribe([this] { OnPathDrawingFailed(); });
        _onStartSpawnEnemies = hub->StartSpawnEnemies.Subscribe([this] { OnStartSpawnEnemies(); });
        _onBeginDrawPath = hub->BeginDrawPath.Subscribe([this] { OnBeginDrawPath(); });
    }
    if (CustomButton* button = _startWaveButton.Get())
        _startWaveClick = button->_pointerClick.AddListener([this] { StartWave(); });
    if (CustomButton* button = _redrawButton.Get())
        _redrawClick = button->_pointerClick.AddListener([this] { RestoreTerrain(); });
}

// The callbacks capture a bare this, so they must be disconnected before the component is gone.
void DrawStageButtons::OnDestroy() {
    _onPathDrawingFailed.Disconnect();
    _onStartSpawnEnemies.Disconnect();
    _onBeginDrawPath.Disconnect();
    _startWaveClick.Disconnect();
    _redrawClick.Disconnect();
}

void DrawStageButtons::EnableStartWaveButton() {
    if (UIElement* element = _startWaveElement.Get()) element->Enable(0.0f);
    if (CustomButton* button = _startWaveButton.Get()) button->IsEnabled = true;
    // The redraw button slides aside to make room.
    if (SlideController* slider = _redrawHorizontalSlider.Get()) slider->Enable(0.0f);
}

void DrawStageButtons::OnBeginDrawPath() {
    if (UIElement* element = _redrawElement.Get()) element->Enable(0.0f);
    if (CustomButton* button = _redrawButton.Get()) button->IsEnabled = true;
    // An earlier EnableStartWaveButton may have moved the slider, so each new drawing sets its
    // step back to 0.
    if (SlideController* slider = _redrawHorizontalSlider.Get()) slider->SetManualAppearStep(0.0f);
}

void DrawStageButtons::DisableButtons() {
    if (UIElement* element = _startWaveElement.Get()) element->Disable(0.0f);
    if (UIElement* element = _redrawElement.Get()) element->Disable(0.0f);
    if (CustomButton* button = _startWaveButton.Get()) button->IsEnabled = false;
    if (CustomButton* button = _redrawButton.Get()) button->IsEnabled = false;
}

void DrawStageButtons::StartWave() {
    DisableButtons();
    // ClipCostHandler raises the same event when the points run out. PathChecker then searches for
    // a path, and the deciding checker either starts the wave or reports failure.
    if (GameStatesManager* hub = GameStatesManager::Instance.Get()) hub->CallFinishDrawPath();
}

void DrawStageButtons::RestoreTerrain() {
    DisableButtons();
    // This only requests the restoration. The redraw button returns with the next BeginDrawPath,
    // which ClipCostHandler sends again only after RestorePoints has cleared its flag.
    if (GameStatesManager* hub = GameStatesManager::Instance.Get()) hub->CallManuallyTerrainRestore();
}

}  // namespace rollway
