#include "game/terrain/PathChecker.h"

#include <string>

#include "game/core/GameStatesManager.h"
#include "game/terrain/DrawStageButtons.h"
#include "game/units/UnitWaypointsHandler.h"
#include "platform/Log.h"

namespace rollway {

void PathChecker::Awake() { _startWaveButton = FindObjectOfType<DrawStageButtons>(true); }

void PathChecker::Start() {
    if (GameStatesManager* hub = GameStatesManager::Instance.Get())
        _finishDrawPath = hub->FinishDrawPath.Subscribe([this] { OnFinishDrawPath(); });
    // Exactly one checker decides the stage at the end of drawing; the first one says so.
    const std::vector<PathChecker*> checkers = FindObjectsOfType<PathChecker>(true);
    if (!checkers.empty() && checkers.front() == this) {
        int deciding = 0;
        for (const PathChecker* c : checkers) deciding += c->_callGameStatesEvents ? 1 : 0;
        if (deciding != 1)
            LogError("PathChecker: " + std::to_string(deciding) +
                     " road checkers decide the end of drawing; exactly one should");
    }
    if (!_surface || !_checkerAgent || !_destination)
        LogError("PathChecker '" + Object().Path() + "': surface, agent or destination not set; every road fails");
}

void PathChecker::OnDestroy() { _finishDrawPath.Disconnect(); }

bool PathChecker::FindPath() {
    _path.status = NavMeshPathStatus::PathInvalid;
    _path.corners.clear();
    NavMeshSurface* surface = _surface.Get();
    NavMeshAgent* agent = _checkerAgent.Get();
    SceneObject* destination = _destination.Get();
    if (!surface || !agent || !destination) return false;
    surface->BuildNavMesh();
    agent->Object().SetActive(true);
    return agent->CalculatePath(destination->GetTransform().Position(), _path);
}

void PathChecker::PrepareCheck() {
    if (NavMeshSurface* surface = _surface.Get()) surface->PrebuildNavMesh();
}

void PathChecker::CheckDestinationAccessibility() {
    if (FindPath() && _path.status == NavMeshPathStatus::PathComplete)
        if (DrawStageButtons* buttons = _startWaveButton.Get()) buttons->EnableStartWaveButton();
}

void PathChecker::StandCheckerAside() {
    // The check's activation put the agent (speed 0) into the units' crowd. Left there for
    // the wave it is an agent that never walks: units shove it about the entrance, and once
    // it rests where the road leaves the platform, a unit sliding along the platform's edge
    // towards the road stops against it for good. Its work is done, so it leaves the crowd.
    if (NavMeshAgent* agent = _checkerAgent.Get()) agent->Object().SetActive(false);
}

void PathChecker::OnFinishDrawPath() {
    const bool found = FindPath();
    GameStatesManager* hub = GameStatesManager::Instance.Get();
    if (found && _path.status == NavMeshPathStatus::PathComplete) {
        if (UnitWaypointsHandler* road = _waypointsHandler.Get()) road->AssignPathCorners(_path.corners);
        StandCheckerAside();
        if (_callGameStatesEvents && hub) hub->CallStartSpawnEnemies();
        return;
    }
    // No path at all counts as a failed road too: the level must not wait in Defense
    // without a wave.
    if (_callGameStatesEvents && hub) hub->CallPathDrawingFailed();
}

}  // namespace rollway
