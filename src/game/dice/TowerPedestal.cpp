/*
 * Hands a terrain look to whatever renderer the pedestal currently refers to.
 */
#include "game/dice/TowerPedestal.h"

namespace rollway {

void TowerPedestal::SetMaterial(const RendererMaterial& material) {
    if (MeshRenderer* renderer = _renderer.Get()) material.ApplyTo(*renderer);
}

}  // namespace rollway
