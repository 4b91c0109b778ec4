/*
 * Returns the first active, enabled camera found, or null without one.
 */
#include "game/ui/presentation/MainCamera.h"

namespace rollway {

Camera* FindMainCamera() {
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace rollway
