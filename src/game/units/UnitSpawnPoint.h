#pragma once
// One enemy entrance: a rectangle on the platform where its units appear, the number of
// units still to come from it, and the road they walk.
#include "game/units/UnitWaypointsHandler.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class UnitSpawnPoint : public Component {
    ROLLWAY_COMPONENT(UnitSpawnPoint)
    template <class V> void Reflect(V& v) {
        v("_waypoints", _waypoints);
        v("_platformHeight", _platformHeight);
        v("_lengthX", _lengthX);
        v("_lengthZ", _lengthZ);
    }

    UnitWaypointsHandler* WaypointsHandler() const { return _waypoints.Get(); }
    int UnitsReminder() const { return _units; }
    bool HasAvailableUnits() const { return _units > 0; }

    void Initialize(int unitsAmount) { _units = unitsAmount; }
    // A uniform point of the rectangle at platform height; takes one unit from the point.
    Vector3 GetRandomSpawnPosition();

    void Start() override;

    Ref<UnitWaypointsHandler> _waypoints;
    float _platformHeight = -0.65f;
    float _lengthX = 1.1f;  // half width along x
    float _lengthZ = 0.8f;  // half depth along z

private:
    Vector3 _leftBotCorner{};
    Vector3 _rightTopCorner{};
    int _units = 0;
};

}  // namespace rollway
