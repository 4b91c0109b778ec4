#pragma once
// The level's title ("LEVEL 5") at the top of the screen, shown until the first tap
// throws the dice.
#include <string>

#include "game/ui/presentation/AppearController.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace rollway {

class LevelTitle : public Component {
    ROLLWAY_COMPONENT(LevelTitle)
    template <class V> void Reflect(V& v) {
        v("_title", _title);
        v("_prefix", _prefix);
        v("_appearer", _appearer);
    }

    void Start() override;
    void OnDestroy() override;
    void OnTowersRollingStarted();

    Ref<Text> _title;
    std::string _prefix = "LEVEL";
    Ref<AppearController> _appearer;

private:
    ScopedConnection _rollingStarted;
};

}  // namespace rollway
