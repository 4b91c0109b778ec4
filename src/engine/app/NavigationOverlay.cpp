/*
 * Hands the active navigation mesh's triangles to the scene renderer, and does so again only when
 * the surface or its mesh version differs from the last one shown.
 */
#include "engine/app/NavigationOverlay.h"

#include "engine/navigation/NavigationRuntime.h"
#include "engine/render/SceneRenderer.h"
#include "platform/Navigation.h"

namespace rollway::app {

void NavigationOverlay::Update(render::SceneRenderer& scene) {
    const nav::SurfaceState* state = nav::NavigationRuntime::Get().ActiveState();
    uint32_t serial = state ? state->serial : 0;
    uint32_t version = state ? state->mesh.Version() : 0;
    if (serial == serial_ && version == version_) return;
    serial_ = serial;
    version_ = version;
    // With no active surface the list stays empty, and passing it on replaces the old triangles.
    triangles_.clear();
    if (state) state->mesh.GetDebugTriangles(triangles_);
    scene.SetDebugSurface(triangles_);
}

}  // namespace rollway::app
