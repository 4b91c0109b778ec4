#pragma once
// Checks the carved road: rebuilds the navigation mesh and asks an agent standing where
// the enemies start for a path to the destination. After a stroke a complete path lights
// the start-wave button; at the end of drawing it decides between the wave and a redraw.
// An accepted road sends the agent off the field, out of the units' way.
#include "game/units/UnitWaypointsHandler.h"
#include "platform/Event.h"
#include "platform/Navigation.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class DrawStageButtons;

class PathChecker : public Component {
    ROLLWAY_COMPONENT(PathChecker)
    template <class V> void Reflect(V& v) {
        v("_surface", _surface);
        v("_checkerAgent", _checkerAgent);
        v("_destination", _destination);
        v("_waypointsHandler", _waypointsHandler);
        v("_callGameStatesEvents", _callGameStatesEvents);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // After a stroke: lights the start-wave button when the road is complete.
    void CheckDestinationAccessibility();
    // The ground has just been carved and a check will follow when the finger lifts: the
    // navigation mesh of this ground starts building on a worker thread, and the check
    // takes it from there if the finger lifts on the same ground.
    void PrepareCheck();
    // At the end of drawing: the road is accepted (waypoints, wave) or fails.
    void OnFinishDrawPath();

    const NavMeshPath& LastPath() const { return _path; }

    Ref<NavMeshSurface> _surface;
    Ref<NavMeshAgent> _checkerAgent;
    Ref<SceneObject> _destination;
    Ref<UnitWaypointsHandler> _waypointsHandler;
    bool _callGameStatesEvents = false;

private:
    // Rebuilds, activates the agent and plans; false when no path at all was found.
    bool FindPath();
    // Deactivates the agent's object, so it leaves the crowd before the units come.
    void StandCheckerAside();

    Ref<DrawStageButtons> _startWaveButton;
    NavMeshPath _path;  // kept, so checks reuse its corner buffer
    ScopedConnection _finishDrawPath;
};

}  // namespace rollway
