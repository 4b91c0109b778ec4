#pragma once
// The finger that carves the enemies' road. While the level is in TowersSpawned or
// DrawingPath, the first touch carves a circle where it goes down and a capsule from the
// last carved point each time it has moved far enough; lifting it checks the road.
#include "game/terrain/CapsuleClipShape.h"
#include "game/terrain/CircleClipShape.h"
#include "game/terrain/ClipCostHandler.h"
#include "game/terrain/DestructibleTerrain.h"
#include "game/terrain/IClip.h"
#include "game/terrain/PathChecker.h"
#include "game/terrain/TerrainRestorer.h"
#include "platform/Event.h"
#include "platform/Input.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"

namespace rollway {

class TowerClickCatcher;

class RuntimeCircleClipper : public Component, public IClip {
    ROLLWAY_COMPONENT(RuntimeCircleClipper)
    template <class V> void Reflect(V& v) {
        v("_terrain", _terrain);
        v("_surfacePlaneLayer", _surfacePlaneLayer);
        v("_obstacleLayer", _obstacleLayer);
        v("_diameter", _diameter);
        v("_touchMoveDistance", _touchMoveDistance);
        v("_segmentCount", _segmentCount);
        v("_costHandler", _costHandler);
        v("_startWaveButtonChecker", _startWaveButtonChecker);
        v("_restorer", _restorer);
    }

    // Every ray a finger casts reaches this far.
    static constexpr float kRayLength = 100.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void UpdateTouch(const Touch& touch);
    // After a carve: starts the stroke check's navigation mesh off the frame.
    void PrepareCheck();
    void BuildVertices(Vector3 center);
    void BuildVertices(Vector3 begin, Vector3 end);
    // A finger that stayed down while a failed road was undone carries on from where it is.
    void OnFailedPathRestored();

    // The shape of the carve being made: the circle on a touch's first frame, the capsule
    // when it moves, nothing otherwise.
    ClipBounds GetBounds() const override;
    const Polygon& GetVertices() const override;
    bool CheckBlockOverlapping(Vector3 blockPos, float size) const override;

    bool IsDrawing() const { return _isDrawing; }
    bool HasAnchor() const { return _previousTouchPointSavedCorrectly; }
    Vector3 CurrentTouchPoint() const { return _currentTouchPoint; }
    Vector3 PreviousTouchPoint() const { return _previousTouchPoint; }

    Ref<DestructibleTerrain> _terrain;
    int _surfacePlaneLayer = 0;
    int _obstacleLayer = 0;
    float _diameter = 1.2f;
    float _touchMoveDistance = 0.0f;
    int _segmentCount = 20;
    Ref<ClipCostHandler> _costHandler;
    Ref<PathChecker> _startWaveButtonChecker;
    // Strokes made while a restoration rises would be erased by it, so they wait.
    Ref<TerrainRestorer> _restorer;

private:
    // The gates every handled touch passes: budget, tutorial, tower taps and menus.
    bool CarvingAllowed() const;
    Camera* MainCamera();
    bool RayHits(const Ray& ray, int layerMask, Vector3& localPoint) const;

    float _radius = 1.2f;
    Vector3 _currentTouchPoint{};
    Vector3 _previousTouchPoint{};
    TouchPhase _touchPhase = TouchPhase::Canceled;
    CircleClipShape _circle{0.6f, 20};
    CapsuleClipShape _capsule{0.6f, 20};
    Polygon _noOutline;
    Ref<Camera> _mainCamera;
    Ref<TowerClickCatcher> _towerTaps;
    bool _previousTouchPointSavedCorrectly = false;
    bool _isDrawing = false;
    ScopedConnection _failedPathRestored;
};

}  // namespace rollway
