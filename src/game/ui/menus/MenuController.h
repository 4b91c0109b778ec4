#pragma once
// One menu: a list of interface elements that come in, and go out, one after another,
// each after its own delay. All waits are in real time so a menu also plays while the
// game is paused. Showing and hiding cancel each other; the later call wins.
#include <optional>
#include <vector>

#include "game/core/CallbackList.h"
#include "game/core/CustomCoroutine.h"
#include "game/ui/presentation/AppearController.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

struct MenuElement {
    float _appearDelay = 0.0f;
    float _disappearDelay = 0.0f;
    Ref<AppearController> _appearController;

    template <class V> void Reflect(V& v) {
        v("_appearDelay", _appearDelay);
        v("_disappearDelay", _disappearDelay);
        v("_appearController", _appearController);
    }

    void Enable() const;
    void Disable() const;
    // Delay plus animation length: when the element is fully in, or fully out.
    float GetAppearDuration() const;
    float GetDisappearDuration() const;
};

class MenuController : public Component {
    ROLLWAY_COMPONENT(MenuController)
    template <class V> void Reflect(V& v) {
        v("_generalEnableDelay", _generalEnableDelay);
        v("_menuElements", _menuElements);
        v("_enabled", _enabled);
        v("_disabled", _disabled);
    }

    void Initialize();
    void EnableMenu();
    void DisableMenu();
    bool Enabling() const { return _enabling && _enabling->IsProcessing(); }
    bool Disabling() const { return _disabling && _disabling->IsProcessing(); }

    float _generalEnableDelay = 0.0f;
    std::vector<MenuElement> _menuElements;
    CallbackList _enabled;
    CallbackList _disabled;

private:
    Routine EnablingRoutine();
    Routine DisablingRoutine();

    std::optional<CustomCoroutine<>> _enabling;
    std::optional<CustomCoroutine<>> _disabling;
};

}  // namespace rollway
