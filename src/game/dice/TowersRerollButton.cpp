/*
 * Sells rerolls: it checks the player's money against _rerollPrice, takes the payment and asks the
 * GameStatesManager to announce the reroll. The hub's events drive the button: TowersSpawned
 * re-evaluates the money and shows it, BeginDrawPath hides and disables it. RerollTowers switches
 * the button off itself, so it works again only after the next TowersSpawned event.
 */
#include "game/dice/TowersRerollButton.h"

#include <string>

#include "game/core/GameStatesManager.h"
#include "game/economy/PlayerMoney.h"
#include "game/progress/GameProgressManager.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/RunReport.h"

namespace rollway {

void TowersRerollButton::Start() {
    _playerMoney = FindObjectOfType<PlayerMoney>();
    if (!_playerMoney) LogError("TowersRerollButton '" + Object().Path() + "': the scene has no PlayerMoney; rerolls stay blocked");
    if (Text* price = _priceText.Get()) price->SetText(std::to_string(_rerollPrice));
    MarkIfMoneyNotEnough();
    if (GameStatesManager* hub = GameStatesManager::Instance.Get()) {
        _towersSpawned = hub->TowersSpawned.Subscribe([this] { OnTowersSpawned(); });
        _beginDrawPath = hub->BeginDrawPath.Subscribe([this] { OnBeginDrawPath(); });
    }
}

void TowersRerollButton::OnDestroy() {
    _towersSpawned.Disconnect();
    _beginDrawPath.Disconnect();
}

// A missing PlayerMoney counts as too little, and money equal to the price is enough.
bool TowersRerollButton::MoneyIsEnough() const {
    const PlayerMoney* money = _playerMoney.Get();
    return money && money->Value() >= _rerollPrice;
}

void TowersRerollButton::MarkBlockingImage() {
    if (SceneObject* blocking = _blockingImage.Get()) blocking->SetActive(!MoneyIsEnough());
}

void TowersRerollButton::MarkIfMoneyNotEnough() {
    MarkBlockingImage();
    if (CustomButton* button = _button.Get()) button->IsEnabled = MoneyIsEnough();
}

void TowersRerollButton::OnTowersSpawned() {
    MarkIfMoneyNotEnough();
    if (UIElement* element = _element.Get()) element->Appear(0.0f);
}

// Disabled as well as faded, so a click during the fade does not reach a working button.
void TowersRerollButton::OnBeginDrawPath() {
    if (UIElement* element = _element.Get()) element->Disappear(0.0f);
    if (CustomButton* button = _button.Get()) button->IsEnabled = false;
}

void TowersRerollButton::RerollTowers() {
    // One payment per throw: the button stays off while it fades and until the new
    // towers stand, and a click outside that stage pays nothing.
    GameStatesManager* hub = GameStatesManager::Instance.Get();
    if (!hub || hub->Stage() != LevelStages::TowersSpawned) return;
    PlayerMoney* money = _playerMoney.Get();
    // Checked again here because the button's state was set at an earlier event and the money may
    // have changed since.
    if (!money || money->Value() < _rerollPrice) return;
    if (CustomButton* button = _button.Get()) button->IsEnabled = false;
    if (UIElement* element = _element.Get()) element->Disappear(0.0f);
    // The payment comes before the save and before the reroll is announced, so both see the
    // reduced money.
    money->SubtractMoney(_rerollPrice);
    if (GameProgressManager* progress = GameProgressManager::Instance.Get()) {
        // Saved by the writer thread: this frame also predicts the new throw.
        SaveBatch saves;
        progress->SavePlayerData();
    }
    RunReport::AddLevelInt("rerolls", 1);
    hub->CallTowersReroll();
    // Refreshes only the image: after paying 150 out of 200, the remaining 50 shows it.
    // MarkIfMoneyNotEnough here could re-enable the button before the new towers stand.
    MarkBlockingImage();
}

}  // namespace rollway
