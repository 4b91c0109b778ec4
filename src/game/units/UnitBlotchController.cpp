/*
 * Lays a blotch on the ground, waits, fades its sprite to nothing and switches the object off.
 * That last step matters for reuse, since OnDisable then restores the opacity the fade used up.
 */
#include "game/units/UnitBlotchController.h"

#include "game/units/BlotchPictures.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace rollway {

void UnitBlotchController::Awake() { EnsureBlotchPicturesRegistered(); }

void UnitBlotchController::Enable(float scaleMult, const Vector3& position) {
    Transform& t = GetTransform();
    // The first call records the authored scale and opacity. Later calls multiply that recorded
    // scale, so 1.5 followed by 2 gives twice the default, not three times.
    if (!_initialized) {
        _initialized = true;
        _defaultScale = t.LocalScale();
        if (SpriteRenderer* sprite = _spriteRenderer.Get()) _defaultAlpha = sprite->_color.a;
        _disappearing.emplace(this, [this] { return Disappearing(); });
    }
    t.SetLocalScale(_defaultScale * scaleMult);
    t.SetPosition(position);
    Vector3 euler = t.LocalEulerAngles();
    euler.y = Random::Range(0.0f, 360.0f);
    t.SetLocalEulerAngles(euler);
    Object().SetActive(true);
    _disappearing->Start();
}

void UnitBlotchController::OnDisable() {
    // Until Enable has run, _defaultAlpha does not hold the sprite's own opacity.
    if (!_initialized) return;
    if (SpriteRenderer* sprite = _spriteRenderer.Get()) sprite->_color.a = _defaultAlpha;
}

Routine UnitBlotchController::Disappearing() {
    co_await WaitSeconds(_disappearDelay);
    const float start = _spriteRenderer ? _spriteRenderer->_color.a : 0.0f;
    float elapsed = 0.0f;
    float r = 0.0f;
    while (r < 1.0f) {
        elapsed += Time::UnscaledDeltaTime();
        r = Progress(elapsed, _disappearDuration);
        // From a start of 0.8, a curve value of 0.25 gives 0.6.
        if (SpriteRenderer* sprite = _spriteRenderer.Get())
            sprite->_color.a = start + (0.0f - start) * _disappearCurve.Evaluate(r);
        co_await NextFrame();
    }
    Object().SetActive(false);
}

}  // namespace rollway
