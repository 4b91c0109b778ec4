#include "game/dice/CubeThrowSimulator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/dice/CubeFacetsHandler.h"
#include "game/dice/GuidedRoll.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Time.h"

namespace rollway {

int CubeThrowSimulator::MaxRestSteps(float rollDuration, float stepLength) {
    if (!(stepLength > 0.0f)) return 0;
    const double seconds = static_cast<double>(std::max(0.0f, rollDuration)) + static_cast<double>(kDiceRestAllowance);
    return CeilToInt32(seconds / static_cast<double>(stepLength));
}

void CubeThrowSimulator::Awake() { _defaultPosition = GetTransform().Position(); }

CubeFacetPoint* CubeThrowSimulator::GetSimulatedFacet(Vector3 origin, Vector3 force, Vector3 torque,
                                                      Vector3 rollDestination, float rollDuration, float rollForce,
                                                      const AnimationCurve& rollCurve, int levelNumber) {
    CubeCollisionsHandler* cubeTemplate = _cubeTemplate.Get();
    if (!cubeTemplate) {
        LogError("CubeThrowSimulator '" + Object().Path() + "': no cube template; the throw is not predicted");
        return nullptr;
    }
    // The whole throw is stepped here, within this frame; the world's own stepping waits.
    const bool autoSimulation = Physics::AutoSimulation();
    Physics::SetAutoSimulation(false);
    Transform& holder = GetTransform();
    holder.SetPosition(origin);

    // The copy sits where the real die sits on its thrower before the throw: at the
    // thrower's position, unrotated.
    CubeCollisionsHandler& copy = Instantiate(*cubeTemplate, &holder);
    Transform& body = copy.GetTransform();
    body.SetLocalPosition(Vector3::Zero());
    body.SetLocalRotation(Quaternion::Identity());
    CubeFacetsHandler* facets = copy.GetComponent<CubeFacetsHandler>();
    Rigidbody* rigidbody = copy.GetComponent<Rigidbody>();
    if (!facets || !rigidbody) {
        LogError("CubeThrowSimulator '" + Object().Path() + "': the cube template lacks a " +
                 (facets ? "Rigidbody" : "CubeFacetsHandler") + "; the throw is not predicted");
        copy.Object().SetActive(false);
        Destroy(copy.Object());
        holder.SetPosition(_defaultPosition);
        Physics::SetAutoSimulation(autoSimulation);
        return nullptr;
    }
    facets->Initialize(levelNumber);
    rigidbody->_maxAngularVelocity = 50.0f;
    rigidbody->SetKinematic(false);
    rigidbody->AddForce(force, ForceMode::VelocityChange);
    rigidbody->AddTorque(torque, ForceMode::VelocityChange);

    const float step = Time::FixedDeltaTime();
    int flightSteps = 0;
    while (!copy.IsCollided() && flightSteps < kMaxFlightSteps) {
        Physics::Simulate(step);
        ++flightSteps;
    }
    if (!copy.IsCollided()) {
        Log("CubeThrowSimulator '" + Object().Path() + "': the copy touched nothing in " +
            std::to_string(kMaxFlightSteps) + " steps; its facet is read in the air");
    } else {
        // As the real die's thrower does on the first contact: the body keeps only its
        // vertical motion, the holder moves under it and the body stays where it is.
        rigidbody->SetConstraints(FreezePositionX | FreezePositionZ);
        const Vector3 landed = body.Position();
        holder.SetPosition({landed.x, holder.Position().y, landed.z});
        body.SetPosition(landed);

        GuidedRoll roll(holder.Position(), rollDestination);
        bool rolling = true;
        const int maxSteps = MaxRestSteps(rollDuration, step);
        int restSteps = 0;
        // The real die learns of its first contact inside a physics step and gets its first
        // guided spin only after the step that follows; the copy waits that step too, or
        // the two part ways and a locked kind can come up.
        Physics::Simulate(step);
        ++restSteps;
        while (restSteps < maxSteps && !rigidbody->IsSleeping()) {
            if (rolling) {
                const GuidedRoll::Step s = roll.Advance(step, rollDuration, rollForce, rollCurve);
                rigidbody->AddTorque(s.spin, ForceMode::VelocityChange);
                holder.SetPosition(s.position);
                // Unlike the real die, the copy is not snapped onto the spot when its roll
                // time is over; the curve's end leaves it there to within rounding.
                if (s.over) rolling = false;
            }
            Physics::Simulate(step);
            ++restSteps;
        }
        if (!rigidbody->IsSleeping())
            Log("CubeThrowSimulator '" + Object().Path() + "': the copy did not come to rest in " +
                std::to_string(maxSteps) + " steps; its facet is read as it lies");
    }

    CubeFacetPoint* rolled = facets->GetRolledFacet();
    _lastRestPosition = body.Position();
    _lastRestRotation = body.Rotation();
    // Out of the physics world at once (the newest body leaves first, so the world is as
    // before the prediction); the object itself goes at the end of the frame, so the
    // returned facet stays readable.
    copy.Object().SetActive(false);
    Destroy(copy.Object());
    holder.SetPosition(_defaultPosition);
    Physics::SetAutoSimulation(autoSimulation);
    return rolled;
}

}  // namespace rollway
