#pragma once
// Sits in the start-up scene: when the program was started with --autoplay it creates the
// bot on an object of its own that survives every scene load. Otherwise it does nothing.
#include "platform/Scene.h"

namespace rollway {

class AutoplayLauncher : public Component {
    ROLLWAY_COMPONENT(AutoplayLauncher)
    void Awake() override;
};

}  // namespace rollway
