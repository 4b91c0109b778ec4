#pragma once
// Keeps the debug overlay's copy of the active navigation mesh up to date: fetched again
// only when the mesh was rebuilt.
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace rollway::render {
class SceneRenderer;
}

namespace rollway::app {

class NavigationOverlay {
public:
    void Update(render::SceneRenderer& scene);

private:
    uint32_t serial_ = 0;   // the surface shown (serials are never reused); 0: none
    uint32_t version_ = 0;
    std::vector<Vector3> triangles_;
};

}  // namespace rollway::app
