/*
 * Launches one die, steers it to its spot and reports the facet that ends face-up. A throw passes
 * through CalculateForces, Throw, StartRolling and FinishRoll in that order, each relying on
 * members the earlier ones filled; Initialize has to come before the first throw and RestoreCube
 * before another one. Thrower and body are separate transforms: the body first flies freely, then
 * its parent, the thrower, carries it horizontally while physics still handles its height and
 * spin.
 */
#include "game/dice/CubeThrower.h"

#include <algorithm>
#include <string>

#include "game/dice/GuidedRoll.h"
#include "game/terrain/DestructibleTerrain.h"
#include "game/towers/BallisticLaunch.h"
#include "platform/Log.h"
#include "platform/RunReport.h"
#include "platform/Time.h"

namespace rollway {

// Holds a factory, not a running routine: nothing moves until StartRolling calls Start, and
// RestoreCube stops the roll through the same object.
CubeThrower::CubeThrower() { _movingToTarget.emplace(this, [this] { return MovingToTarget(); }); }

// Has to run while the thrower stands at its start, because the local position saved here is the
// one RestoreCube returns it to.
void CubeThrower::Initialize(int levelNumber, DestructibleTerrain* terrain, CubeThrowSimulator* throwSimulator) {
    Rigidbody* body = _rigidbody.Get();
    if (!body) {
        LogError("CubeThrower '" + Object().Path() + "': no cube body (_rigidbody); it cannot throw");
    } else {
        _collisionsHandler = body->GetComponent<CubeCollisionsHandler>();
        _facetsHandler = body->GetComponent<CubeFacetsHandler>();
        if (!_collisionsHandler || !_facetsHandler)
            LogError("CubeThrower '" + Object().Path() + "': the cube body lacks a " +
                     (_collisionsHandler ? "CubeFacetsHandler" : "CubeCollisionsHandler"));
        // Throw adds up to _throwTorqueForce, 20 by default, straight to the angular velocity; a
        // cap below that would cut the spin.
        body->_maxAngularVelocity = 50.0f;
    }
    _defaultPosition = GetTransform().LocalPosition();
    _throwSimulator = throwSimulator;
    if (CircleClipper* clipper = _clipper.Get()) clipper->Initialize(terrain);
    _levelNumber = levelNumber;
    if (CubeFacetsHandler* facets = _facetsHandler.Get()) facets->Initialize(levelNumber);
}

void CubeThrower::CalculateForces(Vector3 fallDestination, Vector3 rollDestination) {
    _rollDestination = rollDestination;
    // Cleared before any early return below, so that the last throw's prediction cannot pass for
    // this one's.
    _predictedTowerIndex = -1;
    _exchanged = false;
    const Vector3 way = (rollDestination - fallDestination).Normalized();
    // The spin axis is horizontal and at right angles to the way, which makes the die roll
    // forward. For a way of (0, 0, 1) the cross product is (-1, 0, 0), so a force of 20 gives a
    // torque of (20, 0, 0).
    _torque = -Vector3::Cross(way, Vector3::Up()) * _throwTorqueForce;
    const Vector3 origin = GetTransform().Position();
    const ShotForce shot = CalculateShotForce(origin, fallDestination, _throwAngle, Physics::Gravity().y);
    _force = shot.velocity;
    _throwAngle = shot.angle;

    CubeThrowSimulator* simulator = _throwSimulator.Get();
    CubeFacetsHandler* facets = _facetsHandler.Get();
    if (!simulator || !facets) {
        LogError("CubeThrower '" + Object().Path() + "': no throw simulator or facets; the throw is not predicted");
        return;
    }
    // The simulator receives the launch, spin, duration and curve that Throw and MovingToTarget
    // use later; changing one of them in between would part the real roll from the prediction.
    CubeFacetPoint* predicted = simulator->GetSimulatedFacet(origin, _force, _torque, _rollDestination, _rollDuration,
                                                             _rollingTorqueForce, _curve, _levelNumber);
    if (!predicted) return;
    _predictedTowerIndex = predicted->TowerIndex();
    _predictedRestPosition = simulator->LastRestPosition();
    _predictedRestRotation = simulator->LastRestRotation();
    if (!predicted->IsLocked()) return;

    CubeFacetPoint* unlocked = facets->GetRandomUnlockFacet();
    if (!unlocked) {
        Log("Facet " + predicted->TowerName() + " at " + Object().Name() +
            " is locked and the die has no unlocked facet; it is not exchanged");
        return;
    }
    Log("Facet <color=red>" + predicted->TowerName() + "</color> at <color=yellow>" + Object().Name() +
        "</color> is locked. Facet swaped to <color=green>" + unlocked->TowerName() + "</color>");
    // Only the facets trade places. The launch stays as computed, so the predicted landing is not
    // recalculated.
    facets->SwapFacets(*predicted, *unlocked);
    _predictedTowerIndex = unlocked->TowerIndex();
    _exchanged = true;
    RunReport::AddLevelInt("dice.exchanges", 1);
}

void CubeThrower::Throw() {
    Rigidbody* body = _rigidbody.Get();
    if (!body) return;
    // Forces do not act on a kinematic body, so this comes first. VelocityChange ignores mass,
    // which is why _force can be a plain launch velocity.
    body->SetKinematic(false);
    body->AddForce(_force, ForceMode::VelocityChange);
    body->AddTorque(_torque, ForceMode::VelocityChange);
}

void CubeThrower::StartRolling() {
    Rigidbody* body = _rigidbody.Get();
    if (!body) return;
    // The thrower moves under the body; the body, its child, is put back where it is.
    Transform& bodyTransform = body->GetTransform();
    // Read before the parent moves, since the move drags the child along. With the thrower at (0,
    // 12, 0) and the body at (2, 1, -3), the thrower goes to (2, 12, -3) and the body is set back
    // to (2, 1, -3).
    const Vector3 landed = bodyTransform.Position();
    Transform& self = GetTransform();
    self.SetPosition({landed.x, self.Position().y, landed.z});
    bodyTransform.SetPosition(landed);
    _movingToTarget->Start();
}

Routine CubeThrower::MovingToTarget() {
    Rigidbody* body = _rigidbody.Get();
    if (!body) co_return;
    // From here the body moves horizontally only with the thrower.
    body->SetConstraints(FreezePositionX | FreezePositionZ);
    Transform& self = GetTransform();
    GuidedRoll roll(self.Position(), _rollDestination);
    const float step = Time::FixedDeltaTime();
    // Waiting first puts each push and move on a physics step, in line with the fixed step given
    // to Advance.
    co_await NextPhysicsStep();
    while (true) {
        const GuidedRoll::Step s = roll.Advance(step, _rollDuration, _rollingTorqueForce, _curve);
        body->AddTorque(s.spin, ForceMode::VelocityChange);
        self.SetPosition(s.position);
        if (s.over) break;
        co_await NextPhysicsStep();
    }
    // FinishRoll reports this position, so the thrower is set to the exact target whatever the
    // last step left.
    self.SetPosition(roll.Target());

    // A die that never settles (balanced on an edge, or pushed by something) is stopped
    // after a while, so that the level always goes on.
    const float allowance = std::max(0.0f, _rollDuration) + kDiceRestAllowance;
    float waited = 0.0f;
    while (!body->IsSleeping()) {
        if (waited >= allowance) {
            Log("CubeThrower '" + Object().Path() + "': the die did not come to rest within " +
                std::to_string(allowance) + " s; it is stopped and read as it lies");
            body->SetVelocity(Vector3::Zero());
            body->SetAngularVelocity(Vector3::Zero());
            break;
        }
        co_await NextFrame();
        waited += Time::DeltaTime();
    }
    FinishRoll();
}

void CubeThrower::FinishRoll() {
    Rigidbody* body = _rigidbody.Get();
    if (body) body->Object().SetActive(false);
    if (CircleClipper* clipper = _clipper.Get()) clipper->Clip();
    CubeFacetsHandler* facets = _facetsHandler.Get();
    CubeFacetPoint* rolled = facets ? facets->GetRolledFacet() : nullptr;
    if (!rolled) {
        LogError("CubeThrower '" + Object().Path() + "': the die has no facets to read; nothing is reported");
        return;
    }
    if (ResultRolled.HasSubscribers())
        ResultRolled.Fire(GetTransform().Position(), rolled->SelectedTower(), rolled->TowerIndex());
}

void CubeThrower::RestoreCube() {
    // Stopped first, so that the old roll can neither move the thrower again nor reach FinishRoll
    // after the reset.
    _movingToTarget->Stop();
    if (CubeCollisionsHandler* collisions = _collisionsHandler.Get()) collisions->Restore();
    if (CubeFacetsHandler* facets = _facetsHandler.Get()) facets->RestoreFacets();
    if (Rigidbody* body = _rigidbody.Get()) {
        // Lifts the freeze set by MovingToTarget, which would keep the next flight from moving
        // sideways. Being kinematic then holds the die in place until Throw.
        body->SetConstraints(FreezeNone);
        body->SetKinematic(true);
        Transform& t = body->GetTransform();
        t.SetLocalPosition(Vector3::Zero());
        t.SetLocalRotation(Quaternion::Identity());
        body->Object().SetActive(true);
    }
    GetTransform().SetLocalPosition(_defaultPosition);
}

}  // namespace rollway
