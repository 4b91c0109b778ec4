#pragma once
// The road of one entrance: the corners of the accepted path, cut into evenly spaced
// waypoints for the units to walk.
#include <span>
#include <vector>

#include "game/units/UnitsDestination.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class UnitWaypointsHandler : public Component {
    ROLLWAY_COMPONENT(UnitWaypointsHandler)
    template <class V> void Reflect(V& v) {
        v("_distanceBetweenWaypoints", _distanceBetweenWaypoints);
        v("_randomDestinationRadius", _randomDestinationRadius);
        v("_nextIndexSpread", _nextIndexSpread);
        v("_destination", _destination);
    }

    // Keeps the random spot around a waypoint within half the spacing.
    void Awake() override;

    void AssignPathCorners(std::span<const Vector3> corners);
    // A waypoint every _distanceBetweenWaypoints of path length, none at the first corner
    // and none on a last stretch shorter than the spacing. Replaces the previous list.
    void CalculateWaypoints();

    // Where a unit heads next: a random walkable spot around a waypoint one or more ahead
    // of unitWaypointIndex (which it advances), or, past the last waypoint, a random point
    // of the destination line.
    Vector3 GetNextMovePoint(int& unitWaypointIndex);
    static constexpr int kMaxSpotSamples = 30;
    static constexpr float kSampleDistance = 100.0f;
    static constexpr float kMaxSpotRise = 0.1f;

    // How far along the road the point nearest to position lies (path length from the
    // first corner); 0 without a road.
    float DistanceAlongRoad(const Vector3& position) const;

    const std::vector<Vector3>& PathCorners() const { return _pathCorners; }
    const std::vector<Vector3>& Waypoints() const { return _waypoints; }

    float _distanceBetweenWaypoints = 5.0f;
    float _randomDestinationRadius = 2.5f;
    int _nextIndexSpread = 2;
    Ref<UnitsDestination> _destination;

private:
    std::vector<Vector3> _pathCorners;
    std::vector<Vector3> _waypoints;
};

}  // namespace rollway
