#pragma once
// Predicts which facet a throw leaves face-up: throws a throw-away copy of the die with the
// very same launch, steps the physics world by hand (inside one call) through the flight
// and the guided roll until the copy rests, and reads its face-up facet. The copy flies and
// rolls exactly like the real die, so in a repeatable physics world both end on the same
// face.
#include "game/dice/CubeCollisionsHandler.h"
#include "game/dice/CubeFacetPoint.h"
#include "platform/AnimationCurve.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class CubeThrowSimulator : public Component {
    ROLLWAY_COMPONENT(CubeThrowSimulator)
    template <class V> void Reflect(V& v) { v("_cubeTemplate", _cubeTemplate); }

    // Steps at most this many physics steps waiting for the copy's first contact.
    static constexpr int kMaxFlightSteps = 500;
    // Steps waiting for rest after the first contact: the roll and the rest allowance.
    static int MaxRestSteps(float rollDuration, float stepLength);

    void Awake() override;

    // The facet of the copy that ends face-up (readable until the end of the frame); none
    // when there is no cube template. A copy that finds nothing to land on, or never comes
    // to rest, is read as it stands when its step bound is reached.
    CubeFacetPoint* GetSimulatedFacet(Vector3 origin, Vector3 force, Vector3 torque, Vector3 rollDestination,
                                      float rollDuration, float rollForce, const AnimationCurve& rollCurve,
                                      int levelNumber);

    // Where and how the copy of the last prediction came to rest (in the world).
    Vector3 LastRestPosition() const { return _lastRestPosition; }
    Quaternion LastRestRotation() const { return _lastRestRotation; }

    Ref<CubeCollisionsHandler> _cubeTemplate;

private:
    Vector3 _defaultPosition{};
    Vector3 _lastRestPosition{};
    Quaternion _lastRestRotation{};
};

}  // namespace rollway
