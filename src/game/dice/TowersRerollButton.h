#pragma once
// The button with which the player pays to throw every die again while the towers stand
// and the road has not been started. It shows each time all towers are built, is blocked
// while the player cannot pay, and hides for good once drawing begins.
#include "game/ui/presentation/CustomButton.h"
#include "game/ui/presentation/UIElement.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace rollway {

class PlayerMoney;

class TowersRerollButton : public Component {
    ROLLWAY_COMPONENT(TowersRerollButton)
    template <class V> void Reflect(V& v) {
        v("_element", _element);
        v("_rerollPrice", _rerollPrice);
        v.Require(_rerollPrice >= 0, "_rerollPrice", "a price cannot be negative");
        v("_priceText", _priceText);
        v("_blockingImage", _blockingImage);
        v("_button", _button);
    }

    void Start() override;
    void OnDestroy() override;

    // The click of the button (wired in the level data).
    void RerollTowers();
    int RerollPrice() const { return _rerollPrice; }

    Ref<UIElement> _element;
    int _rerollPrice = 150;
    Ref<Text> _priceText;
    Ref<SceneObject> _blockingImage;
    Ref<CustomButton> _button;

private:
    bool MoneyIsEnough() const;
    // Blocks the button while the player cannot pay, frees it otherwise.
    void MarkIfMoneyNotEnough();
    // Only shows or hides the blocking image; the button stays as it is.
    void MarkBlockingImage();
    void OnTowersSpawned();
    void OnBeginDrawPath();

    Ref<PlayerMoney> _playerMoney;
    ScopedConnection _towersSpawned;
    ScopedConnection _beginDrawPath;
};

}  // namespace rollway
