/*
 * Turns a radius into a sprite scale and runs two timed routines over that sprite. Awake wraps
 * both routines so they can be started later, and Start subscribes the fade to the wave-start
 * event. The swap routine goes through SetRadius each frame, so the last radius shown is shared by
 * animated and direct changes. The fade works on the sprite's alpha alone and ends by deactivating
 * its object.
 */
#include "game/towers/RadiusVisualizer.h"

#include <string>

#include "game/core/GameStatesManager.h"
#include "game/towers/TowerPictures.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Time.h"

namespace rollway {

void RadiusVisualizer::Awake() {
    TowerPictures::EnsureRegistered();
    _initingRadius.emplace(this, [this](float finalRadius, float startRadius) {
        return InitingSwappedRadius(finalRadius, startRadius);
    });
    _disappearing.emplace(this, [this]() { return Disappearing(); });
}

void RadiusVisualizer::Start() {
    if (GameStatesManager* states = GameStatesManager::Instance.Get())
        _startSpawnEnemies = states->StartSpawnEnemies.Subscribe([this]() { OnStartSpawnEnemies(); });
}

void RadiusVisualizer::OnDestroy() { _startSpawnEnemies.Disconnect(); }

void RadiusVisualizer::SetRadius(float radius) {
    if (radius == _previousRadius) return;
    // Stored before the sprite check, so a missing sprite is logged once per new radius and not on
    // every repeat of the same one.
    _previousRadius = radius;
    SpriteRenderer* sprite = _rangeSprite.Get();
    if (!sprite) {
        LogError("RadiusVisualizer on '" + Name() + "' has no _rangeSprite");
        return;
    }
    // With the defaults a radius of 6 gives 1.65 * 6 / 4 = 2.475, and a radius of 4 gives 1.65
    // itself.
    const float k = _defaultScale * SafeFraction(radius, _defaultRadius);
    Transform& t = sprite->GetTransform();
    t.SetLocalScale({k, t.LocalScale().y, k});
}

void RadiusVisualizer::InitSwappedRadius(float finalRadius, float startRadius) {
    if (_initingRadius) _initingRadius->Start(finalRadius, startRadius);
}

Routine RadiusVisualizer::InitingSwappedRadius(float finalRadius, float startRadius) {
    float elapsed = 0.0f;
    float t = 0.0f;
    while (t < 1.0f) {
        elapsed += Time::DeltaTime();
        t = Progress(elapsed, _initRadiusDuration);
        if (_initRadiusDuration <= 0.0f) break;  // nothing to animate: straight to the end
        SetRadius(startRadius + (finalRadius - startRadius) * _initRadiusCurve.Evaluate(t));
        co_await NextFrame();
    }
    // Sets the exact radius even if the curve does not end at 1, and covers the zero duration,
    // which leaves the loop before any step.
    SetRadius(finalRadius);
}

Routine RadiusVisualizer::Disappearing() {
    SpriteRenderer* sprite = _rangeSprite.Get();
    if (!sprite) co_return;
    const float startAlpha = sprite->_color.a;
    float elapsed = 0.0f;
    float t = 0.0f;
    while (t < 1.0f) {
        elapsed += Time::DeltaTime();
        t = Progress(elapsed, _disappearDuration);
        if (_disappearDuration <= 0.0f) break;
        // The sprite is looked up again each frame because it may have been destroyed during the
        // wait.
        if (SpriteRenderer* s = _rangeSprite.Get())
            s->_color.a = startAlpha + (0.0f - startAlpha) * _disappearCurve.Evaluate(t);
        co_await NextFrame();
    }
    if (SpriteRenderer* s = _rangeSprite.Get()) s->Object().SetActive(false);
}

void RadiusVisualizer::OnStartSpawnEnemies() {
    if (_disappearing) _disappearing->Start();
}

}  // namespace rollway
