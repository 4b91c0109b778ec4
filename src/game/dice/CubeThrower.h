#pragma once
// Throws one tower die from above the board onto a landing point near its tower spot,
// steers it after its first bounce so that it rolls onto the spot, waits until it rests,
// carves the spot free of terrain and reports the kind that ended face-up. Before each
// throw it has the throw predicted; when the predicted kind is still locked at the level,
// that facet is exchanged with an unlocked facet of the same die.
#include <optional>

#include "game/core/CustomCoroutine.h"
#include "game/dice/CubeCollisionsHandler.h"
#include "game/dice/CubeFacetsHandler.h"
#include "game/dice/CubeThrowSimulator.h"
#include "game/dice/TowerData.h"
#include "game/terrain/CircleClipper.h"
#include "game/terrain/DestructibleTerrain.h"
#include "platform/AnimationCurve.h"
#include "platform/Event.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class CubeThrower : public Component {
    ROLLWAY_COMPONENT(CubeThrower)
    template <class V> void Reflect(V& v) {
        v("_rigidbody", _rigidbody);
        v("_clipper", _clipper);
        v("_throwAngle", _throwAngle);
        v("_rollDuration", _rollDuration);
        v("_throwTorqueForce", _throwTorqueForce);
        v("_rollingTorqueForce", _rollingTorqueForce);
        v("_curve", _curve);
    }

    CubeThrower();

    // Once per throw, when the die has come to rest: the thrower's position (the spot's
    // centre in x and z), the face-up kind (none for a facet outside the tower list) and
    // its tower index.
    Event<Vector3, const TowerData*, int> ResultRolled;

    void Initialize(int levelNumber, DestructibleTerrain* terrain, CubeThrowSimulator* throwSimulator);
    // Prepares one throw onto fallDestination that rolls on to rollDestination: the launch,
    // the prediction and, for a locked predicted kind, the facet exchange.
    void CalculateForces(Vector3 fallDestination, Vector3 rollDestination);
    void Throw();
    // The body's first contact: from here the die is steered onto its spot.
    void StartRolling();
    // Back to the start for a new throw; a roll still running is stopped and never reports.
    void RestoreCube();

    // The kind the prepared throw is predicted to leave face-up (after any exchange); -1
    // when it could not be predicted.
    int PredictedTowerIndex() const { return _predictedTowerIndex; }
    // Whether the prepared throw needed a facet exchange.
    bool Exchanged() const { return _exchanged; }
    // Where and how the throw-away copy of the prepared throw came to rest.
    Vector3 PredictedRestPosition() const { return _predictedRestPosition; }
    Quaternion PredictedRestRotation() const { return _predictedRestRotation; }
    bool IsRolling() const { return _movingToTarget && _movingToTarget->IsProcessing(); }

    Ref<Rigidbody> _rigidbody;
    Ref<CircleClipper> _clipper;
    float _throwAngle = 10.0f;
    float _rollDuration = 3.0f;
    float _throwTorqueForce = 20.0f;
    float _rollingTorqueForce = 10.0f;
    AnimationCurve _curve = AnimationCurve::EaseInOut01();

private:
    Routine MovingToTarget();
    // The die at rest: it disappears, its spot is carved, its face-up kind is reported.
    void FinishRoll();

    Ref<CubeThrowSimulator> _throwSimulator;
    Ref<CubeCollisionsHandler> _collisionsHandler;
    Ref<CubeFacetsHandler> _facetsHandler;
    Vector3 _defaultPosition{};
    Vector3 _rollDestination{};
    Vector3 _torque{};
    Vector3 _force{};
    int _levelNumber = 1;
    int _predictedTowerIndex = -1;
    Vector3 _predictedRestPosition{};
    Quaternion _predictedRestRotation{};
    bool _exchanged = false;
    std::optional<CustomCoroutine<>> _movingToTarget;
};

}  // namespace rollway
