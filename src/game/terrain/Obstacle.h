#pragma once
// Marks a scene obstacle. Strokes are stopped by the obstacle's layer; this component
// only lends its look to the tower pedestals built next to it.
#include "game/terrain/RendererMaterial.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"

namespace rollway {

class Obstacle : public Component {
    ROLLWAY_COMPONENT(Obstacle)
    template <class V> void Reflect(V& v) { v("_renderer", _renderer); }

    // The renderer's look (the default look when no renderer is set).
    RendererMaterial Material() const {
        const MeshRenderer* renderer = _renderer.Get();
        return renderer ? RendererMaterial::Of(*renderer) : RendererMaterial{};
    }

    Ref<MeshRenderer> _renderer;
};

}  // namespace rollway
