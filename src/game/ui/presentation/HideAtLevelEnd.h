#pragma once
// Hides interface elements when the level is won or lost, so that what was showing
// during play (a hint's title, say) does not stay under the end menu.
#include <vector>

#include "game/ui/presentation/AppearController.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class HideAtLevelEnd : public Component {
    ROLLWAY_COMPONENT(HideAtLevelEnd)
    template <class V> void Reflect(V& v) { v("_appearers", _appearers); }

    void Start() override;
    void OnDestroy() override;
    void HideAll();

    std::vector<Ref<AppearController>> _appearers;

private:
    ScopedConnection _victory;
    ScopedConnection _defeat;
};

}  // namespace rollway
