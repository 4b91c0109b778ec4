/*
 * Shows the budget as an image fill and a number, and switches its element on and off with the
 * drawing stage's events.
 */
#include "game/terrain/ClipCostBar.h"

#include <string>

#include "game/core/GameStatesManager.h"

namespace rollway {

void ClipCostBar::SetValue(float percentsValue, int numericalValue) {
    if (Image* fill = _fillValue.Get()) fill->_fillAmount = percentsValue;
    if (Text* label = _textValue.Get()) label->SetText(std::to_string(numericalValue));
}

void ClipCostBar::Initialize() {
    GameStatesManager* hub = GameStatesManager::Instance.Get();
    // Both ClipCostHandler::Start and InitValue call this, so an existing connection ends the call
    // before it subscribes twice. Without a hub nothing is connected, and a later call can try
    // again.
    if (!hub || _beginDrawPath.Connected()) return;
    _beginDrawPath = hub->BeginDrawPath.Subscribe([this] { OnBeginDrawPath(); });
    _startSpawnEnemies = hub->StartSpawnEnemies.Subscribe([this] { OnStartSpawnEnemies(); });
}

void ClipCostBar::OnDestroy() {
    _beginDrawPath.Disconnect();
    _startSpawnEnemies.Disconnect();
}

void ClipCostBar::OnBeginDrawPath() {
    if (UIElement* element = _element.Get()) element->Enable(0.0f);
}

void ClipCostBar::OnStartSpawnEnemies() {
    if (UIElement* element = _element.Get()) element->Disable(0.0f);
}

}  // namespace rollway
