#pragma once
// A panel that shows and hides as one: every appear controller in its list at once.
#include <vector>

#include "game/ui/presentation/AppearController.h"

namespace rollway {

class UIElement : public Component {
    ROLLWAY_COMPONENT(UIElement)
    template <class V> void Reflect(V& v) { v("_appearers", _appearers); }

    void Appear(float delay = 0.0f) { Enable(delay); }
    void Enable(float delay = 0.0f);
    void Disappear(float delay = 0.0f) { Disable(delay); }
    void Disable(float delay = 0.0f);
    void SetManualAppearStep(float step);
    void Initialize();

    std::vector<Ref<AppearController>> _appearers;
};

}  // namespace rollway
