// Where a unit walking a road heads next: a random walkable spot around a waypoint a
// little ahead, or a point of the destination line once the road is behind it.
#include <string>

#include "game/units/UnitWaypointsHandler.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Random.h"

namespace rollway {

Vector3 UnitWaypointsHandler::GetNextMovePoint(int& unitWaypointIndex) {
    const int next = Random::Range(unitWaypointIndex + 1, unitWaypointIndex + 1 + _nextIndexSpread);
    unitWaypointIndex = next;
    if (next < 0 || static_cast<size_t>(next) >= _waypoints.size()) {
        // A road laid out without its destination makes for the level's one line.
        if (!_destination) {
            _destination = FindObjectOfType<UnitsDestination>();
            if (!_destination) LogError("UnitWaypointsHandler '" + Object().Path() + "' has no _destination");
        }
        if (UnitsDestination* destination = _destination.Get()) return destination->GetRandomDestination();
        return _waypoints.empty() ? GetTransform().Position() : _waypoints.back();
    }
    const Vector3 waypoint = _waypoints[static_cast<size_t>(next)];
    // Spots more than a little above the waypoint lie on uncarved ground. A bounded search
    // keeps a frame from hanging; the waypoint itself lies on the road.
    for (int attempt = 0; attempt < kMaxSpotSamples; ++attempt) {
        const Vector2 u = Random::InsideUnitCircle();
        const Vector3 around{waypoint.x + u.x * _randomDestinationRadius, waypoint.y,
                             waypoint.z + u.y * _randomDestinationRadius};
        Vector3 hit;
        if (NavMesh::SamplePosition(around, hit, kSampleDistance) && hit.y <= waypoint.y + kMaxSpotRise) return hit;
    }
    return waypoint;
}

}  // namespace rollway
