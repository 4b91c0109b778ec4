/*
 * Turns path corners into evenly spaced waypoints and measures how far along those same corners a
 * position lies. Assigning corners rebuilds the waypoints at once, whereas a later change of
 * spacing needs another CalculateWaypoints call. Distances come from the corners, so they work
 * even when no waypoint was made.
 */
#include "game/units/UnitWaypointsHandler.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"

namespace rollway {

void UnitWaypointsHandler::Awake() {
    _randomDestinationRadius = Clamp(_randomDestinationRadius, 0.0f, std::max(0.0f, _distanceBetweenWaypoints * 0.5f));
}

void UnitWaypointsHandler::AssignPathCorners(std::span<const Vector3> corners) {
    _pathCorners.assign(corners.begin(), corners.end());
    CalculateWaypoints();
}

void UnitWaypointsHandler::CalculateWaypoints() {
    // A second road replaces the first: units must never walk an undone road.
    _waypoints.clear();
    if (_pathCorners.empty()) return;
    const float spacing = _distanceBetweenWaypoints;
    // Written as a negation so that NaN is refused too.
    if (!(spacing > 0.0f)) {
        LogError("UnitWaypointsHandler '" + Object().Path() + "': waypoint spacing " + std::to_string(spacing) +
                 " is not positive; no waypoints");
        return;
    }
    // Path length left before the next waypoint, carried over corners. With spacing 5 and legs of
    // 3 and 4, the first leg leaves 2, so the waypoint falls 2 into the second leg, whose last 2
    // count towards the next.
    float remaining = spacing;
    Vector3 current = _pathCorners[0];
    size_t i = 0;
    while (i + 1 < _pathCorners.size()) {
        const Vector3 next = _pathCorners[i + 1];
        const float length = (next - current).Magnitude();
        if (length > remaining) {
            const Vector3 moved = current + (next - current).Normalized() * remaining;
            // A spacing below float resolution here would never get anywhere.
            if (moved == current) {
                current = next;
                ++i;
                continue;
            }
            current = moved;
            _waypoints.push_back(current);
            remaining = spacing;
        } else if (length < remaining) {
            remaining -= length;
            current = next;
            ++i;
        } else {
            _waypoints.push_back(next);
            remaining = spacing;
            current = next;
            ++i;
        }
    }
}

float UnitWaypointsHandler::DistanceAlongRoad(const Vector3& position) const {
    float along = 0.0f;
    float nearestAlong = 0.0f;
    float nearestSqr = -1.0f;
    for (size_t i = 0; i + 1 < _pathCorners.size(); ++i) {
        const Vector3 a = _pathCorners[i];
        const Vector3 ab = _pathCorners[i + 1] - a;
        const float length = ab.Magnitude();
        // Clamping keeps the nearest point on the segment; a zero-length one uses its start
        // instead of dividing by zero.
        const float t = length > 0.0f ? Clamp(Vector3::Dot(position - a, ab) / (length * length), 0.0f, 1.0f) : 0.0f;
        const float sqr = (a + ab * t - position).SqrMagnitude();
        // Strictly less, so of two equally near stretches the earlier one counts.
        if (nearestSqr < 0.0f || sqr < nearestSqr) {
            nearestSqr = sqr;
            nearestAlong = along + length * t;
        }
        along += length;
    }
    return nearestAlong;
}

}  // namespace rollway
