#pragma once
// A pointer over a tower that asks the player to tap it. Its look is an appear animation
// on its own object or on a child; the pointer itself only moves and switches it.
#include "game/ui/presentation/ScaleController.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace rollway {

class SkillHintPointer : public Component {
    ROLLWAY_COMPONENT(SkillHintPointer)
    template <class V> void Reflect(V& v) { v("_animationAppearer", _animationAppearer); }

    void Awake() override;
    // Places the pointer at a point of its parent rectangle (canvas units) and shows it.
    virtual void Activate(Vector2 activatePosition);
    virtual void Deactivate();
    // Showing, or still on its way out.
    bool Activated() const;

    Ref<ScaleController> _animationAppearer;

private:
    Ref<RectTransform> _rectTransform;
    bool _initialized = false;
};

}  // namespace rollway
