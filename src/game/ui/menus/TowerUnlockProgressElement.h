#pragma once
// One step of the row that leads to the next tower unlock: an icon (passed or still to
// play) that pops in when the row is filled.
#include "game/ui/presentation/AppearController.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace rollway {

class TowerUnlockProgressElement : public Component {
    ROLLWAY_COMPONENT(TowerUnlockProgressElement)
    template <class V> void Reflect(V& v) {
        v("_icon", _icon);
        v("_appearer", _appearer);
    }

    // Starts showing the step at once.
    void Activate();

    Ref<Image> _icon;
    Ref<AppearController> _appearer;
};

}  // namespace rollway
