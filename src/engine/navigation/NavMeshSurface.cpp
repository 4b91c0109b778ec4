#include <memory>
#include <string>

#include "engine/navigation/NavigationRuntime.h"
#include "engine/navigation/SceneMeshCollector.h"
#include "platform/Log.h"
#include "platform/Navigation.h"

namespace rollway {

namespace {

nav::NavSettings SettingsOf(const NavMeshSurface& surface) {
    nav::NavSettings settings;
    settings.agentRadius = surface._agentRadius;
    settings.agentHeight = surface._agentHeight;
    settings.maxClimb = surface._agentClimb;
    settings.maxSlopeDegrees = surface._agentSlope;
    return settings;
}

}  // namespace

NavMeshSurface* NavMeshSurface::Active() { return nav::NavigationRuntime::Get().ActiveSurface(); }

bool NavMeshSurface::BuildNavMesh() {
    if (!_state) _state = std::make_shared<nav::SurfaceState>();
    nav::SurfaceState& state = *_state;
    const nav::NavSettings settings = SettingsOf(*this);

    bool built = false;
    if (nav::CollectSceneMeshes(_layerMask, state.vertices, state.indices) == 0) {
        // The old mesh no longer matches the scene; agents wait off the mesh.
        state.mesh.Clear();
        LogError("NavMeshSurface on '" + Name() + "': nothing walkable was built (no active object with a mesh on the layers of mask " +
                 std::to_string(_layerMask) + ")");
    } else if (!state.mesh.Build(state.vertices, state.indices, settings)) {
        LogError("NavMeshSurface on '" + Name() + "': nothing walkable was built (" + state.mesh.LastError() + ")");
    } else {
        built = true;
    }
    // A failed build does not take over from another surface; a failed rebuild of the active
    // one leaves it active with no mesh, and the next good build places its agents again.
    if (built) nav::NavigationRuntime::Get().Activate(*this);
    // Places and replans this crowd's agents now rather than at the next navigation update,
    // so IsOnNavMesh and HasPath are right straight after the build.
    state.crowd.Update(0.0f);
    return built;
}

void NavMeshSurface::PrebuildNavMesh() {
    if (!_state) _state = std::make_shared<nav::SurfaceState>();
    nav::SurfaceState& state = *_state;
    if (nav::CollectSceneMeshes(_layerMask, state.vertices, state.indices) == 0) return;
    state.mesh.Prebuild(state.vertices, state.indices, SettingsOf(*this));
}

void NavMeshSurface::Start() {
    if (_buildOnStart) BuildNavMesh();
}

void NavMeshSurface::OnDestroy() { nav::NavigationRuntime::Get().Forget(*this); }

}  // namespace rollway
