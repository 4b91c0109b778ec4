#pragma once
// The block a built tower stands on. Its top point gives the height of every tower.
#include "game/terrain/RendererMaterial.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"

namespace rollway {

class TowerPedestal : public Component {
    ROLLWAY_COMPONENT(TowerPedestal)
    template <class V> void Reflect(V& v) {
        v("TopPoint", TopPoint);
        v("_renderer", _renderer);
    }

    // Gives the pedestal's renderer that look (nothing when no renderer is set).
    void SetMaterial(const RendererMaterial& material);

    Ref<SceneObject> TopPoint;
    Ref<MeshRenderer> _renderer;
};

}  // namespace rollway
