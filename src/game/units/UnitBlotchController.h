#pragma once
// The blood blotch a dead unit leaves on the ground, which fades out before it is reused.
// Its delay runs in game time but the fade in real time, so blotches still fade while the
// game is paused.
#include <optional>

#include "game/core/CustomCoroutine.h"
#include "platform/AnimationCurve.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"

namespace rollway {

class UnitBlotchController : public Component {
    ROLLWAY_COMPONENT(UnitBlotchController)
    template <class V> void Reflect(V& v) {
        v("_spriteRenderer", _spriteRenderer);
        v("_disappearDelay", _disappearDelay);
        v("_disappearDuration", _disappearDuration);
        v("_disappearCurve", _disappearCurve);
    }

    // Lays the blotch at position, scaled by scaleMult and turned at random about y.
    void Enable(float scaleMult, const Vector3& position);

    // Makes the blotch pictures, if nobody has yet.
    void Awake() override;
    // Ready for reuse: the sprite gets its opacity back.
    void OnDisable() override;

    Ref<SpriteRenderer> _spriteRenderer;
    float _disappearDelay = 3.0f;
    float _disappearDuration = 1.0f;
    AnimationCurve _disappearCurve = AnimationCurve::Linear01();

    Vector3 _defaultScale{1, 1, 1};
    float _defaultAlpha = 1.0f;
    bool _initialized = false;

private:
    Routine Disappearing();

    std::optional<CustomCoroutine<>> _disappearing;
};

}  // namespace rollway
