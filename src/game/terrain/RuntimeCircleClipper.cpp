/*
 * Turns the first touch into carves in the terrain. Each frame Update checks the touch against the
 * gates and the level stage, and UpdateTouch casts it onto the ground, builds a circle or a
 * capsule and hands this object to the terrain as the clip. The terrain's questions about the
 * shape are answered according to the stored touch phase, so phase and shape must be set before
 * ExecuteClip. A stroke lives in two flags and the previous touch point, which are carried from
 * frame to frame until the touch ends.
 */
#include "game/terrain/RuntimeCircleClipper.h"

#include "game/core/GameStatesManager.h"
#include "game/dice/TowerClickCatcher.h"
#include "game/dice/TowerSelector.h"
#include "game/terrain/ClipCostHandler.h"
#include "game/terrain/DestructibleTerrain.h"
#include "game/terrain/PathChecker.h"
#include "game/terrain/TerrainRestorer.h"
#include "game/tutorials/TutorialsManager.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/UI.h"

namespace rollway {

void RuntimeCircleClipper::Awake() {
    _mainCamera = Camera::Main();
    // The shapes are built again here because their member initialisers know only the default
    // radius and segment count. With the default diameter of 1.2 the radius becomes 0.6.
    _radius = _diameter * 0.5f;
    _circle = CircleClipShape(_radius, _segmentCount);
    _capsule = CapsuleClipShape(_radius, _segmentCount);
    if (!_restorer) _restorer = FindObjectOfType<TerrainRestorer>(true);
    if (!_terrain || !_costHandler)
        LogError("RuntimeCircleClipper '" + Object().Path() + "': no terrain or no drawing budget set; nothing will be carved");
}

void RuntimeCircleClipper::Start() {
    _towerTaps = FindObjectOfType<TowerClickCatcher>(true);
    if (GameStatesManager* hub = GameStatesManager::Instance.Get())
        _failedPathRestored = hub->FailedPathRestored.Subscribe([this] { OnFailedPathRestored(); });
}

void RuntimeCircleClipper::OnDestroy() { _failedPathRestored.Disconnect(); }

Camera* RuntimeCircleClipper::MainCamera() {
    // The camera is looked up again whenever the reference is empty, so callers must still expect
    // null when there is no main camera.
    if (!_mainCamera) _mainCamera = Camera::Main();
    return _mainCamera.Get();
}

bool RuntimeCircleClipper::CarvingAllowed() const {
    const ClipCostHandler* budget = _costHandler.Get();
    const TerrainRestorer* restorer = _restorer.Get();
    // A missing budget forbids carving, whereas a missing restorer merely drops its own condition.
    return !TutorialsManager::DrawingBlocked && budget && budget->HavePoints() && !TowerClickCatcher::Pressed &&
           !TowerSelector::IsEnabled && !(restorer && restorer->IsRestoring());
}

void RuntimeCircleClipper::Update() {
    if (Input::TouchCount() == 0) return;
    const Touch touch = Input::GetTouch(0);
    const GameStatesManager* hub = GameStatesManager::Instance.Get();
    const bool stageOk =
        hub && (hub->Stage() == LevelStages::DrawingPath || hub->Stage() == LevelStages::TowersSpawned);
    // A stroke that has begun may pass over the interface; a touch on it never starts one.
    bool allowed = false;
    if (!EventSystem::IsPointerOverGameObject(touch.fingerId) || _isDrawing) allowed = CarvingAllowed();
    if (allowed && stageOk) UpdateTouch(touch);
}

bool RuntimeCircleClipper::RayHits(const Ray& ray, int layerMask, Vector3& localPoint) const {
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, kRayLength, layerMask)) return false;
    const DestructibleTerrain* terrain = _terrain.Get();
    // Hits are moved into terrain-local coordinates, the ones block centres are given in. Without
    // a terrain the world point is passed on unchanged.
    localPoint = terrain ? hit.point - terrain->GetPositionOffset() : hit.point;
    return true;
}

void RuntimeCircleClipper::UpdateTouch(const Touch& touch) {
    // GetBounds, GetVertices and CheckBlockOverlapping choose their shape by this phase, so it is
    // stored before any carve below.
    _touchPhase = touch.phase;
    DestructibleTerrain* terrain = _terrain.Get();
    Camera* camera = MainCamera();
    if (!terrain || !camera) return;
    const Ray ray = camera->ScreenPointToRay(touch.position);
    Vector3 point;
    switch (touch.phase) {
        case TouchPhase::Began:
            if (RayHits(ray, _obstacleLayer, point)) return;  // this stroke never carves
            // A tap on a tower is for the tower (its menu or skill), never a stroke.
            if (TowerClickCatcher* towerTaps = _towerTaps.Get(); towerTaps && towerTaps->TowerUnder(touch)) return;
            // A touch that misses the ground leaves the anchor flag unset, and while that flag is
            // false the Moved phases that follow do nothing.
            if (!RayHits(ray, _surfacePlaneLayer, _currentTouchPoint)) return;
            BuildVertices(_currentTouchPoint);
            terrain->ExecuteClip(*this, true);
            PrepareCheck();
            _previousTouchPoint = _currentTouchPoint;
            _previousTouchPointSavedCorrectly = true;
            _isDrawing = true;
            return;
        case TouchPhase::Moved:
            if (!_previousTouchPointSavedCorrectly) return;
            // Over an obstacle the anchor follows the finger, so carving resumes where the
            // finger leaves it.
            if (RayHits(ray, _obstacleLayer, point)) {
                _previousTouchPoint = point;
                return;
            }
            if (!RayHits(ray, _surfacePlaneLayer, _currentTouchPoint)) return;
            // Squared lengths are compared, which spares a root. A short move leaves the anchor
            // where it was, so slow drags add up: with a distance of 0.1, a first step of 0.06 is
            // skipped (0.0036 against 0.01) and a second one in line carves from 0.12 (0.0144).
            // With the default of 0 only a finger that has not moved is skipped.
            if ((_currentTouchPoint - _previousTouchPoint).SqrMagnitude() <= _touchMoveDistance * _touchMoveDistance)
                return;
            // The capsule starts at the last anchor, so successive carves join without gaps
            // however far the finger travels in one frame.
            BuildVertices(_previousTouchPoint, _currentTouchPoint);
            terrain->ExecuteClip(*this, true);
            PrepareCheck();
            _previousTouchPoint = _currentTouchPoint;
            return;
        case TouchPhase::Ended:
            // A stroke that carved has taught the player to draw.
            if (_previousTouchPointSavedCorrectly)
                if (TutorialsManager* tutorials = TutorialsManager::Instance.Get()) tutorials->CompleteFirstDrawTutorial();
            // The anchor is dropped so that the next stroke is not joined to this one by a
            // capsule.
            _previousTouchPointSavedCorrectly = false;
            _isDrawing = false;
            if (PathChecker* checker = _startWaveButtonChecker.Get()) checker->CheckDestinationAccessibility();
            return;
        case TouchPhase::Stationary:
        case TouchPhase::Canceled:
            return;
    }
}

void RuntimeCircleClipper::PrepareCheck() {
    // The finger may lift any frame now: the check's navigation mesh starts on this ground.
    if (PathChecker* checker = _startWaveButtonChecker.Get()) checker->PrepareCheck();
}

void RuntimeCircleClipper::BuildVertices(Vector3 center) { _circle.SetCenter(center); }

void RuntimeCircleClipper::BuildVertices(Vector3 begin, Vector3 end) { _capsule.SetEnds(begin, end); }

// Both points jump to the finger, so the next capsule starts there and does not reach back across
// the restored ground. The anchor flag is left alone: a touch that was not carving does not start
// to.
void RuntimeCircleClipper::OnFailedPathRestored() {
    if (Input::TouchCount() == 0) return;
    Camera* camera = MainCamera();
    if (!camera) return;
    Vector3 point;
    if (!RayHits(camera->ScreenPointToRay(Input::GetTouch(0).position), _surfacePlaneLayer, point)) return;
    _currentTouchPoint = point;
    _previousTouchPoint = point;
}

// This and the two methods below must pick the shape by the same phase, or the box, outline and
// overlap test would describe different carves.
ClipBounds RuntimeCircleClipper::GetBounds() const {
    if (_touchPhase == TouchPhase::Began) return _circle.GetBounds();
    if (_touchPhase == TouchPhase::Moved) return _capsule.GetBounds();
    return {};
}

const Polygon& RuntimeCircleClipper::GetVertices() const {
    if (_touchPhase == TouchPhase::Began) return _circle.GetVertices();
    if (_touchPhase == TouchPhase::Moved) return _capsule.GetVertices();
    // The result is a reference, so the empty outline has to be a member that outlives the call.
    return _noOutline;
}

bool RuntimeCircleClipper::CheckBlockOverlapping(Vector3 blockPos, float size) const {
    if (_touchPhase == TouchPhase::Began) return _circle.CheckBlockOverlapping(blockPos, size);
    if (_touchPhase == TouchPhase::Moved) return _capsule.CheckBlockOverlapping(blockPos, size);
    return false;
}

}  // namespace rollway
