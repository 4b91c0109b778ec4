#pragma once
// A probe of the screen's proportion: how many world units one screen pixel covers at
// the board. Only informative; nothing in the game reads it.
#include "platform/Scene.h"

namespace rollway::Inputs {

class AdaptiveScreen : public Component {
    ROLLWAY_COMPONENT(AdaptiveScreen)
    static inline Ref<AdaptiveScreen> Instance;

    // World units per screen pixel (x, y; z is 0).
    Vector3 Normailize() const { return _normailize; }
    void UpdateScreen();
    // The visible board size for the proportion found, or the screen size in pixels
    // when no proportion fits.
    Vector2 CameraSizePortrait() const;

    void Awake() override { Instance = this; }
    void Start() override { UpdateScreen(); }

private:
    Vector3 _normailize{};
};

}  // namespace rollway::Inputs
