// The game's navigation queries, answered on the active surface's mesh.
#include "engine/navigation/NavigationRuntime.h"
#include "platform/Navigation.h"

namespace rollway::NavMesh {

// The path is reset before the surface check, so with no active surface the caller gets an invalid
// path without corners, not the leftovers of an earlier query.
bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
    path.status = NavMeshPathStatus::PathInvalid;
    path.corners.clear();
    nav::SurfaceState* state = nav::NavigationRuntime::Get().ActiveState();
    if (!state) return false;
    switch (state->mesh.FindPath(from, to, path.corners)) {
    case nav::PathStatus::Complete: path.status = NavMeshPathStatus::PathComplete; break;
    case nav::PathStatus::Partial: path.status = NavMeshPathStatus::PathPartial; break;
    case nav::PathStatus::Invalid: path.status = NavMeshPathStatus::PathInvalid; break;
    }
    // A partial path returns true as well, so a caller that must reach the end has to look at
    // path.status.
    return path.status != NavMeshPathStatus::PathInvalid;
}

// With no active surface this returns false and leaves hit as it was.
bool SamplePosition(const Vector3& point, Vector3& hit, float maxDistance) {
    nav::SurfaceState* state = nav::NavigationRuntime::Get().ActiveState();
    return state && state->mesh.SamplePosition(point, maxDistance, hit);
}

void ReserveAgents(int count) { nav::NavigationRuntime::Get().ReserveAgents(count); }

}  // namespace rollway::NavMesh
