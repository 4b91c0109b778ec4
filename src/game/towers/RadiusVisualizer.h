#pragma once
// The circle on the ground that shows a tower's reach while towers are placed and the
// road is drawn. It grows or shrinks to the new reach when a tower is switched for
// another kind, and fades away for good when the wave starts.
#include <optional>

#include "game/core/CustomCoroutine.h"
#include "platform/AnimationCurve.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"

namespace rollway {

class RadiusVisualizer : public Component {
    ROLLWAY_COMPONENT(RadiusVisualizer)
    template <class V> void Reflect(V& v) {
        v("_previousRadius", _previousRadius);
        v("_rangeSprite", _rangeSprite);
        v("_defaultScale", _defaultScale);
        v("_defaultRadius", _defaultRadius);
        v("_disappearDuration", _disappearDuration);
        v("_disappearCurve", _disappearCurve);
        v("_initRadiusDuration", _initRadiusDuration);
        v("_initRadiusCurve", _initRadiusCurve);
    }

    // Scales the picture so that it shows this radius. The picture lies in the ground
    // plane, so its x and z scale; its height is left alone.
    void SetRadius(float radius);
    // Animates the radius from startRadius to finalRadius (a tower switch).
    void InitSwappedRadius(float finalRadius, float startRadius);
    Routine InitingSwappedRadius(float finalRadius, float startRadius);
    Routine Disappearing();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    float _previousRadius = 0.0f;
    Ref<SpriteRenderer> _rangeSprite;
    float _defaultScale = 1.65f;
    float _defaultRadius = 4.0f;
    float _disappearDuration = 1.0f;
    AnimationCurve _disappearCurve = AnimationCurve::Linear01();
    float _initRadiusDuration = 1.0f;
    AnimationCurve _initRadiusCurve = AnimationCurve::EaseInOut01();

private:
    void OnStartSpawnEnemies();

    std::optional<CustomCoroutine<float, float>> _initingRadius;
    std::optional<CustomCoroutine<>> _disappearing;
    ScopedConnection _startSpawnEnemies;
};

}  // namespace rollway
