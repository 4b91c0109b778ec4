#pragma once
// Sits on the animated bow and passes the animation's three events on to the ballista it
// serves: the volley leaves, new model arrows appear, the bow is loaded.
#include "game/towers/Ballista.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class ArrowAnimatorEventLauncher : public Component {
    ROLLWAY_COMPONENT(ArrowAnimatorEventLauncher)
    template <class V> void Reflect(V& v) { v("_entity", _entity); }

    void LaunchArrows();
    void MarkAsLoaded();
    void EnableModelArrows();

    Ref<Ballista> _entity;
};

}  // namespace rollway
